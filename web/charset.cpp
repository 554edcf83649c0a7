#include "charset.h"

#include "core/codepage.h"
#include "core/text_rules.h"
#include "regex/regex_object.h"
#include "web/percent_decode.h"

namespace quill {

bool HasUtfCharset(const Subject& page) {
    static const FixedPattern charset(R"(charset=['"]*([-\w]+)['"]*)");
    RegexObject regex;
    regex.Create(charset, page);
    return FindTextIgnoreCase(regex.SubMatchText(1, 1), "UTF") != -1;
}

bool HasUtfCharset(const Text& page) {
    return HasUtfCharset(Subject(page));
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
