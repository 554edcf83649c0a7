#pragma once

#include <string>
#include <string_view>

#include "text.h"

namespace quill {

// Conversions between code page 936 and Unicode as glibc's CP936 reads it, plus the codes that
// Windows maps to private-use characters U+E000..U+E864. They never fail: malformed input keeps
// its well-formed parts and the rest is replaced (U+FFFD towards Unicode, "?" towards code page
// 936); a lead byte and a trail byte are replaced as one even when they name no character.
// Characters that code page 936 lacks become "?".

// U+FFFD in UTF-8: what bytes that read as no character become.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

std::string ConvertGbkToUtf8(const Text& gbk);
Text ConvertUtf8ToGbk(std::string_view utf8);

// Code page 936 text of a literal written in this UTF-8 source, such as Gbk("下一页").
Text Gbk(const char* utf8);

} // namespace quill
