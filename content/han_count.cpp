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

bool IsHanAt(std::string_view utf8, std::size_t at) {
    const char32_t character = ThreeByteCharacter(utf8, at);
    return character >= kFirstHan && character <= kLastHan;
}

// Whether the markup at `at` (a "<") opens, or with `close` closes, a link element.
bool IsLinkTag(std::string_view page, std::size_t at, bool close) {
    const std::size_t name = at + (close ? 2 : 1);
    if (name + 1 >= page.size() || (close && page[at + 1] != '/') ||
        (page[name] != 'a' && page[name] != 'A')) {
        return false;
    }
    const char after = page[name + 1];
    return after == '>' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

} // namespace

int CountHanChars(const Subject& text) {
    return CountHanChars(text.Utf8());
}

// In well-formed UTF-8 a byte 0xE4..0xE9 always starts a character, and every character of the
// range starts with one; malformed text is miscounted, never overrun.
int CountHanChars(std::string_view utf8) {
    int count = 0;
    for (std::size_t at = 0; at + 2 < utf8.size(); ++at) {
        const unsigned char lead = ByteAt(utf8, at);
        if (lead < 0xE4 || lead > 0xE9) {
            continue;
        }
        count += IsHanAt(utf8, at) ? 1 : 0;
        at += 2;
    }
    return count;
}

PageHan CountPageHan(const Subject& page) {
    const std::string_view utf8 = page.Utf8();
    PageHan han;
    bool inLink = false;
    for (std::size_t at = 0; at + 2 < utf8.size(); ++at) {
        const unsigned char lead = ByteAt(utf8, at);
        if (lead == '<') {
            inLink = inLink ? !IsLinkTag(utf8, at, true) : IsLinkTag(utf8, at, false);
            continue;
        }
        if (lead < 0xE4 || lead > 0xE9) {
            continue;
        }
        if (IsHanAt(utf8, at)) {
            ++han.total;
            han.inLinks += inLink ? 1 : 0;
        }
        at += 2;
    }
    return han;
}

} // namespace quill
