#include "charset.h"

#include <cstddef>
#include <string_view>

#include "core/codepage.h"
#include "core/text_rules.h"
#include "regex/regex_object.h"
#include "web/percent_decode.h"

namespace quill {

namespace {

// The first charset name the text declares; empty when it declares none.
Text DeclaredCharset(const Subject& text) {
    static const FixedPattern charset(R"(charset=['"]*([-\w]+)['"]*)");
    RegexObject regex;
    regex.Create(charset, text);
    return regex.SubMatchText(1, 1);
}

bool NamesUtf(const Text& charset) {
    return FindTextIgnoreCase(charset, "UTF") != -1;
}

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte no sequence starts with.
int SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

// Overlong forms, surrogates and code points past U+10FFFF show in the second byte.
bool SecondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0:
        return second >= 0xA0;
    case 0xED:
        return second <= 0x9F;
    case 0xF0:
        return second >= 0x90;
    case 0xF4:
        return second <= 0x8F;
    default:
        return true;
    }
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Valid UTF-8 holding at least one multi-byte sequence: pure ASCII says nothing.
bool IsMultiByteUtf8(std::string_view bytes) {
    bool multiByte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int length = SequenceLength(lead);
        if (length == 0 || bytes.size() - i < static_cast<std::size_t>(length) ||
            !SecondByteFits(lead, static_cast<unsigned char>(bytes[i + 1]))) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            if (!IsContinuation(static_cast<unsigned char>(bytes[i + k]))) {
                return false;
            }
        }
        multiByte = true;
        i += length;
    }
    return multiByte;
}

} // namespace

bool HasUtfCharset(const Subject& page) {
    return NamesUtf(DeclaredCharset(page));
}

bool HasUtfCharset(const Text& page) {
    return HasUtfCharset(Subject(page));
}

bool IsUtf8Page(const Subject& page, const Text& contentType) {
    if (IsMultiByteUtf8(page.ToText())) {
        return true;
    }
    const Text declared = DeclaredCharset(page);
    if (!declared.empty()) {
        return NamesUtf(declared);
    }
    return NamesUtf(DeclaredCharset(Subject(contentType)));
}

Text Utf8ToGbk(const Text& text) {
    return ConvertUtf8ToGbk(text);
}

// Taken by value: a page that needs no decoding is handed on without a copy.
Text DecodePage(Text page, bool utfPage, bool percentDecode) {
    if (utfPage) {
        return Utf8ToGbk(page);
    }
    return percentDecode ? PercentDecode(page, true) : page;
}

} // namespace quill
