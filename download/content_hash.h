#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

// A 64-bit FNV-1a hash: names a stored file after its address and vouches for its body.
std::uint64_t HashBytes(std::string_view bytes);
// The lowest `digits` hexadecimal digits of `value`, lower case, leading zeros kept.
std::string HexDigits(std::uint64_t value, int digits);

} // namespace quill
