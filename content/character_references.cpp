/*
 * Decodes HTML character references in a code page 936 text: each "&" opens a candidate, and a
 * body ending in ";" within a short reach is resolved as a numeric or a table-named code point,
 * encoded as UTF-8 and converted, then spliced in place of the reference. The two public functions
 * differ only in the Scope they pass, which decides which resolved references are replaced.
 */
#include "content/character_references.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/codepage.h"

namespace quill {
namespace {

struct NamedReference {
    std::string_view name;
    char32_t codePoint;
};

// Looked up by a linear, case-sensitive scan, so "&AMP;" names nothing and stays as written.
constexpr std::array<NamedReference, 24> kNamedReferences{{
    {"amp", U'&'},     {"quot", U'"'},    {"lt", U'<'},      {"gt", U'>'},      {"apos", U'\''},
    {"nbsp", 0xA0},    {"ensp", 0x2002},  {"emsp", 0x2003},  {"middot", 0xB7},  {"hellip", 0x2026},
    {"mdash", 0x2014}, {"ndash", 0x2013}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"lsquo", 0x2018},
    {"rsquo", 0x2019}, {"laquo", 0xAB},   {"raquo", 0xBB},   {"bull", 0x2022},  {"times", 0xD7},
    {"divide", 0xF7},  {"deg", 0xB0},     {"copy", 0xA9},    {"reg", 0xAE},
}};

// Long enough for "&#x10FFFF;" and the longest name.
constexpr std::size_t kLongestReference = 10;

// The space entries of the table; GbkOf writes each of them as a single plain space.
bool IsSpaceCodePoint(char32_t c) {
    return c == 0xA0 || c == 0x2002 || c == 0x2003;
}

// Standard UTF-8 encoding, so that the converter can take the character; for example 0x2014
// becomes 0xE2 0x80 0x94.
std::string Utf8Of(char32_t c) {
    std::string utf8;
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return utf8;
}

bool IsCharacter(char32_t c) {
    // Rejects zero, values beyond Unicode, and the surrogate range 0xD800..0xDFFF.
    return c != 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

std::optional<char32_t> NumericCodePoint(std::string_view digits) {
    // A leading "x" or "X" selects hex, so "&#x;" is left with no digits and names nothing.
    const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    if (hex) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    char32_t value = 0;
    for (const char d : digits) {
        int digit = -1;
        if (d >= '0' && d <= '9') {
            digit = d - '0';
        } else if (hex && d >= 'a' && d <= 'f') {
            digit = d - 'a' + 10;
        } else if (hex && d >= 'A' && d <= 'F') {
            digit = d - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        // Checked after every digit, so a long run of digits cannot overflow char32_t before it is
        // rejected.
        if (value > 0x10FFFF) {
            return std::nullopt;
        }
    }
    return IsCharacter(value) ? std::optional<char32_t>(value) : std::nullopt;
}

std::optional<char32_t> NamedCodePoint(std::string_view name) {
    for (const NamedReference& reference : kNamedReferences) {
        if (reference.name == name) {
            return reference.codePoint;
        }
    }
    return std::nullopt;
}

// The character a reference between "&" and ";" names.
std::optional<char32_t> ReferencedCodePoint(std::string_view body) {
    if (!body.empty() && body[0] == '#') {
        return NumericCodePoint(body.substr(1));
    }
    return NamedCodePoint(body);
}

Text GbkOf(char32_t c) {
    return IsSpaceCodePoint(c) ? Text(" ") : ConvertUtf8ToGbk(Utf8Of(c));
}

enum class Scope { NonAsciiNumeric, All };

bool InScope(Scope scope, std::string_view body, char32_t c) {
    // Called only with a non-empty body, so body[0] is safe; in NonAsciiNumeric scope named
    // references and ASCII numeric ones stay as written.
    return scope == Scope::All || (body[0] == '#' && c >= 0x80);
}

// "&" is never the trail byte of a double-byte character, so a byte scan finds only real
// references.
Text DecodeReferences(Text text, Scope scope) {
    // A text with no "&" is returned whole, without a copy being built.
    std::size_t amp = text.find('&');
    if (amp == Text::npos) {
        return text;
    }
    Text decoded(text, 0, amp);
    while (amp != Text::npos) {
        const std::size_t semicolon = text.find(';', amp + 1);
        std::size_t resume = amp + 1;
        // The "&" is copied first and popped only when the reference is replaced, so every
        // rejected case keeps it.
        decoded += '&';
        // Only bodies of at most ten bytes are tried, e.g. "&#x10FFFF;" has an 8-byte body; a ";"
        // further on belongs to other text.
        if (semicolon != Text::npos && semicolon - amp <= kLongestReference + 1) {
            const std::string_view body(text.data() + amp + 1, semicolon - amp - 1);
            const std::optional<char32_t> c =
                body.empty() ? std::nullopt : ReferencedCodePoint(body);
            if (c && InScope(scope, body, *c)) {
                decoded.pop_back();
                decoded += GbkOf(*c);
                resume = semicolon + 1;
            }
        }
        // Without a replacement the scan resumes just after this "&", so in "&&amp;" the second
        // "&" is still decoded.
        amp = text.find('&', resume);
        decoded.append(text, resume, amp == Text::npos ? Text::npos : amp - resume);
    }
    return decoded;
}

} // namespace

Text DecodeNonAsciiReferences(Text text) {
    return DecodeReferences(std::move(text), Scope::NonAsciiNumeric);
}

Text DecodeCharacterReferences(Text text) {
    return DecodeReferences(std::move(text), Scope::All);
}

} // namespace quill
