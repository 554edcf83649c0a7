#pragma once

#include <cstdint>
#include <vector>

namespace quill {

// Code page 936 writes a character as one byte, or as a lead byte followed by a trail byte.
constexpr bool IsGbkLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool IsGbkTrail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// A two-byte code (lead << 8 | trail) that Windows maps to a private-use character. glibc's
// CP936 rejects all of them, so text written with user-defined characters would not survive.
struct GbkPrivateUse {
    std::uint16_t code;
    char32_t character;
};

// Every such code, U+E000..U+E864 in order.
std::vector<GbkPrivateUse> GbkPrivateUseCodes();

} // namespace quill
