#pragma once

#include <string_view>

#include "core/text.h"
#include "regex/subject.h"

namespace quill {

// Number of characters U+4E00..U+9FA5 in the text, as the regex engine's class
// [\u4e00-\u9fa5] counts them.
int CountHanChars(const Subject& text);
// The same count over UTF-8 text.
int CountHanChars(std::string_view utf8);

// The Han characters of a page's markup, and how many of them stand inside link elements
// (<a ...> to </a>), in one pass.
struct PageHan {
    int total = 0;
    int inLinks = 0;
};
PageHan CountPageHan(const Subject& page);

} // namespace quill
