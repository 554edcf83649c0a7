#include "content/han_count.h"

#include <string_view>

namespace quill {
namespace {

constexpr char32_t kFirstHan = 0x4E00;
constexpr char32_t kLastHan = 0x9FA5;

unsigned char ByteAt(std::string_view utf8, std::size_t at) {
    return static_cast<unsigned char>(utf8[at]);
}

// The character of the three-byte sequence at `at`.
char32_t ThreeByteCharacter(std::string_view utf8, std::size_t at) {
    return (ByteAt(utf8, at) & 0x0Fu) << 12 | (ByteAt(utf8, at + 1) & 0x3Fu) << 6 |
           (ByteAt(utf8, at + 2) & 0x3Fu);
}

} // namespace

// A subject is well-formed UTF-8, so a byte 0xE4..0xE9 always starts a character, and every
// character of the range starts with one.
int CountHanChars(const Subject& text) {
    const std::string_view utf8 = text.Utf8();
    int count = 0;
    for (std::size_t at = 0; at + 2 < utf8.size(); ++at) {
        const unsigned char lead = ByteAt(utf8, at);
        if (lead < 0xE4 || lead > 0xE9) {
            continue;
        }
        const char32_t character = ThreeByteCharacter(utf8, at);
        count += character >= kFirstHan && character <= kLastHan ? 1 : 0;
        at += 2;
    }
    return count;
}

} // namespace quill
