#include "charset.h"

#include "core/codepage.h"
#include "core/text_rules.h"
#include "regex/regex_object.h"
#include "web/percent_decode.h"

namespace quill {

bool HasUtfCharset(const Text& page) {
    RegexObject regex;
    regex.Create("charset=['\"]*([-\\w]+)['\"]*", page);
    return FindTextIgnoreCase(regex.SubMatchText(1, 1), "UTF") != -1;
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
