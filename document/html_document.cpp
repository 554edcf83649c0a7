#include "document/html_document.h"

#include <climits>

namespace quill {
namespace {

xmlDoc* ParseUtf8(std::string_view utf8) {
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        return nullptr;
    }
    // No network, no messages on stderr, and a tree for whatever the page holds.
    constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                             HTML_PARSE_NONET | HTML_PARSE_COMPACT;
    return htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kOptions);
}

} // namespace

HtmlDocument::HtmlDocument(std::string_view utf8) : m_doc(ParseUtf8(utf8), xmlFreeDoc) {}

xmlNode* HtmlDocument::root() const {
    return m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr;
}

} // namespace quill
