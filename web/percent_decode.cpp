#include "web/percent_decode.h"

#include "core/codepage.h"

namespace quill {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char upper = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    return (upper >= 'A' && upper <= 'F') ? upper - 'A' + 10 : -1;
}

// The byte that the escape at `at` stands for, or -1 when no two hexadecimal digits follow.
int EscapedByteAt(const Text& text, std::size_t at) {
    if (text[at] != '%' || at + 2 >= text.size()) {
        return -1;
    }
    const int high = HexDigitValue(text[at + 1]);
    const int low = HexDigitValue(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

// A "%" without two hexadecimal digits after it is text, not an escape: it stays, and so do
// the bytes after it (a lone "%" in a page must not eat the character that follows).
Text PercentDecode(const Text& text, bool toGbk) {
    Text decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const int byte = EscapedByteAt(text, at);
        if (byte < 0) {
            decoded += text[at++];
            continue;
        }
        // %00 adds nothing: a Text holds no zero bytes.
        if (byte > 0) {
            decoded += static_cast<char>(byte);
        }
        at += 3;
    }
    return toGbk ? ConvertUtf8ToGbk(decoded) : decoded;
}

} // namespace quill
