/*
 * Decodes UTF-8 for the corpus tests through ReadSequence, which checks one sequence at a time.
 * CodePoints walks the whole string with it, putting U+FFFD for each byte that starts no sequence
 * and moving on by one byte. IsValidUtf8 walks the string the same way but stops at the first such
 * byte. IsHan classifies a code point by fixed ranges.
 */
#include "code_points.h"

#include <cstddef>

namespace quill::testing {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the well-formed sequence at `at` and its code point; 0 when none starts there.
std::size_t ReadSequence(std::string_view text, std::size_t at, char32_t& code) {
    // Callers keep `at` below the size, and the length check further down guards the bytes past
    // the lead.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text gives 0 before any continuation byte is read.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below the three-byte minimum 0x800, and ED A0 80 decodes to the
    // surrogate U+D800; both give 0.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < minimum || code > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> codes;
    // Each code point uses at least one byte, so the size is an upper bound.
    codes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = ReadSequence(utf8, at, code);
        codes.push_back(length == 0 ? kReplacement : code);
        // Advancing by one byte means "\xE4\xB8b" reads as two U+FFFD followed by 'b'.
        at += length == 0 ? 1 : length;
    }
    return codes;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = ReadSequence(bytes, at, code);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

bool IsHan(char32_t code) {
    // Planes 2 and 3 are taken whole, from U+20000 to U+3FFFF.
    return (code >= 0x3400 && code <= 0x4DBF) || (code >= 0x4E00 && code <= 0x9FFF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0x20000 && code <= 0x3FFFF);
}

} // namespace quill::testing
