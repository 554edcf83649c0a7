#include "codepage.h"

#include <algorithm>
#include <cstdint>
#include <iconv.h>
#include <optional>
#include <string_view>
#include <vector>

#include "gbk_code.h"

namespace quill {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char kUnencodable = '?';

class IconvHolder final {
  public:
    IconvHolder(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvHolder() {
        if (valid()) {
            iconv_close(m_cd);
        }
    }
    IconvHolder(const IconvHolder&) = delete;
    IconvHolder& operator=(const IconvHolder&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

  private:
    iconv_t m_cd;
};

// What `cd` writes for `input`, which holds one character, or nothing when it rejects it.
std::optional<std::string> ConvertOne(const IconvHolder& cd, const std::string& input) {
    if (!cd.valid()) {
        return std::nullopt;
    }
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    std::string output(16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    if (iconv(cd.get(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}

// GBK codes (lead << 8 | trail) and UTF-16BE units go to iconv as big-endian bytes.
std::string BigEndian(std::uint16_t value, std::size_t size) {
    const std::string bytes{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
    return bytes.substr(bytes.size() - size);
}

std::uint16_t FromBigEndian(const std::string& bytes) {
    std::uint16_t value = 0;
    for (char byte : bytes) {
        value = static_cast<std::uint16_t>(value << 8 | static_cast<unsigned char>(byte));
    }
    return value;
}

// Codes below 0x100 are single bytes.
std::size_t GbkCodeSize(std::uint16_t code) {
    return code < 0x100 ? 1 : 2;
}

bool IsGbkCode(std::uint16_t code) {
    return GbkCodeSize(code) == 1 || (IsGbkLead(static_cast<unsigned char>(code >> 8)) &&
                                      IsGbkTrail(static_cast<unsigned char>(code & 0xFF)));
}

// The character each code reads as, U+FFFD where glibc rejects it. Asking iconv once per code
// keeps its reading exactly while a bad byte costs no more than a good one. Code page 936 lies
// within the Basic Multilingual Plane.
std::vector<char16_t> ReadEveryGbkCode() {
    const IconvHolder cd("UTF-16BE", "CP936");
    std::vector<char16_t> characters(0x10000, kReplacement);
    for (std::uint32_t i = 0; i < characters.size(); ++i) {
        const auto code = static_cast<std::uint16_t>(i);
        if (!IsGbkCode(code)) {
            continue;
        }
        const std::optional<std::string> utf16 = ConvertOne(cd, BigEndian(code, GbkCodeSize(code)));
        if (utf16 && utf16->size() == 2) {
            characters[code] = FromBigEndian(*utf16);
        }
    }
    for (const GbkPrivateUse& entry : GbkPrivateUseCodes()) {
        characters[entry.code] = static_cast<char16_t>(entry.character);
    }
    return characters;
}

// The tables are built once, at first use; C++ makes that safe across threads.
const std::vector<char16_t>& CharacterOfCode() {
    static const std::vector<char16_t> characters = ReadEveryGbkCode();
    return characters;
}

// The code each character of the Basic Multilingual Plane writes as, "?" where it has none.
std::vector<std::uint16_t> WriteEveryBmpCharacter() {
    const IconvHolder cd("CP936", "UTF-16BE");
    std::vector<std::uint16_t> codes(0x10000, kUnencodable);
    for (std::uint32_t c = 0; c < codes.size(); ++c) {
        const std::optional<std::string> gbk =
            ConvertOne(cd, BigEndian(static_cast<std::uint16_t>(c), 2));
        if (gbk && (gbk->size() == 1 || gbk->size() == 2)) {
            codes[c] = FromBigEndian(*gbk);
        }
    }
    for (const GbkPrivateUse& entry : GbkPrivateUseCodes()) {
        codes[entry.character] = entry.code;
    }
    return codes;
}

const std::vector<std::uint16_t>& CodeOfCharacter() {
    static const std::vector<std::uint16_t> codes = WriteEveryBmpCharacter();
    return codes;
}

// Calls `take` with each character of `utf8`; a malformed sequence reads as U+FFFD.
template <typename Take> void ReadUtf8(std::string_view utf8, Take take) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = bytes[i];
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            take(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        }
        int taken = 1;
        while (length > 0 && taken < length && i + taken < n && (bytes[i + taken] & 0xC0) == 0x80) {
            value = (value << 6) | (bytes[i + taken] & 0x3F);
            ++taken;
        }
        const bool wellFormed = length > 0 && taken == length && value >= minimum &&
                                value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        take(wellFormed ? value : kReplacement);
        i += wellFormed ? length : taken;
    }
}

// Writes `c` at `out`, which has room for its bytes, and returns the end.
char* WriteUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Calls `take` with the character each unit of `gbk` reads as.
template <typename Take> void ReadGbk(const Text& gbk, Take take) {
    const std::vector<char16_t>& characters = CharacterOfCode();
    const auto* bytes = reinterpret_cast<const unsigned char*>(gbk.data());
    const std::size_t n = gbk.size();
    for (std::size_t i = 0; i < n;) {
        // Markup is mostly ASCII, which every code page here reads alike.
        if (bytes[i] < 0x80) {
            take(static_cast<char16_t>(bytes[i++]));
            continue;
        }
        // A lead byte takes any trail byte with it, so a pair glibc rejects is one replacement.
        const bool pair = IsGbkLead(bytes[i]) && i + 1 < n && IsGbkTrail(bytes[i + 1]);
        take(characters[pair ? bytes[i] << 8 | bytes[i + 1] : bytes[i]]);
        i += pair ? 2 : 1;
    }
}

// glibc drops these rather than rejecting them.
bool IsTagCharacter(char32_t c) {
    return c >= 0xE0000 && c <= 0xE007F;
}

// The code `c` writes as; none for the characters glibc drops rather than rejects.
std::string_view CodeBytes(char32_t c, char (&bytes)[2]) {
    const std::vector<std::uint16_t>& codes = CodeOfCharacter();
    if (c >= codes.size()) {
        bytes[0] = kUnencodable;
        return {bytes, IsTagCharacter(c) ? 0u : 1u};
    }
    const std::uint16_t code = codes[c];
    bytes[0] = static_cast<char>(code >> 8);
    bytes[1] = static_cast<char>(code & 0xFF);
    return code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
}

std::size_t Utf8Size(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The characters that `read` hands out, written in code page 936. Measured first: a page
// converted whole is the largest text of all, so it takes no more room than it needs.
template <typename Read> Text EncodeGbk(Read read) {
    char bytes[2];
    std::size_t size = 0;
    read([&](char32_t c) { size += CodeBytes(c, bytes).size(); });
    Text result(size, '\0');
    char* end = result.data();
    read([&](char32_t c) {
        if (c < 0x80) {
            *end++ = static_cast<char>(c);
            return;
        }
        const std::string_view code = CodeBytes(c, bytes);
        end = std::copy(code.begin(), code.end(), end);
    });
    return result;
}

} // namespace

std::string ConvertGbkToUtf8(const Text& gbk) {
    // Measured first: a page converted whole is the largest text of all.
    std::size_t size = 0;
    ReadGbk(gbk, [&size](char16_t c) { size += Utf8Size(c); });
    std::string result(size, '\0');
    char* end = result.data();
    ReadGbk(gbk, [&end](char16_t c) { end = WriteUtf8(end, c); });
    return result;
}

Text ConvertUtf8ToGbk(std::string_view utf8) {
    return EncodeGbk([&utf8](auto take) { ReadUtf8(utf8, take); });
}

Text Gbk(const char* utf8) {
    return ConvertUtf8ToGbk(utf8);
}

} // namespace quill
