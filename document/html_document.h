#pragma once

#include <libxml/HTMLparser.h>
#include <memory>
#include <string_view>

namespace quill {

// A page read as a document by libxml2's HTML parser, which makes a tree of any tag soup.
class HtmlDocument final {
  public:
    // `utf8` is the page already decoded to UTF-8: the parser is told so and never guesses.
    // A page the parser cannot read at all gives a document without a root.
    explicit HtmlDocument(std::string_view utf8);

    // The <html> element; null for a document without a root.
    xmlNode* root() const;

  private:
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> m_doc;
};

} // namespace quill
