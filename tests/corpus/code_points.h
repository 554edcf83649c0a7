#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quill::testing {

// The code points of UTF-8 text; a byte that starts no well-formed sequence reads as U+FFFD.
std::vector<char32_t> CodePoints(std::string_view utf8);
// True when every byte belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(std::string_view bytes);
// Ideographs of the CJK unified blocks and their compatibility block.
bool IsHan(char32_t code);

} // namespace quill::testing
