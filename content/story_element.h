#pragma once

#include <string_view>

#include "core/text.h"

namespace quill {

// The story of a page found by reading it as a document, for pages whose blocks the markup
// search cannot tell apart.
struct StoryText {
    // The story element's text as markup the cleanup keeps line for line: one line per
    // paragraph, lines joined by CR LF, "&" and "<" written as numeric references.
    Text markup;
    // Han characters in those lines.
    int hanCount = 0;
};

// The story element of a UTF-8 page: the element whose own text and paragraph-like children
// carry the most Han characters outside links. Script, style, hidden, navigation and
// link-heavy parts are left out of its text. Empty when the page has no Han text.
StoryText FindStoryText(std::string_view utf8Page);

} // namespace quill
