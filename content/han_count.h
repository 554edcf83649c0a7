#pragma once

#include "core/text.h"
#include "regex/subject.h"

namespace quill {

// Number of characters U+4E00..U+9FA5 in the text, as the regex engine's class
// [\u4e00-\u9fa5] counts them.
int CountHanChars(const Subject& text);

} // namespace quill
