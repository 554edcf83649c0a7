#pragma once

#include "core/text.h"
#include "regex/subject.h"

namespace quill {

// True when the page's first charset declaration names a UTF charset.
bool HasUtfCharset(const Subject& page);
bool HasUtfCharset(const Text& page);
// Whether a page is read as UTF-8: its bytes when they hold multi-byte UTF-8 sequences and are
// valid UTF-8, whatever it declares; else its first charset declaration; else the charset of
// the HTTP Content-Type header (`contentType`, the header's value); else it is GBK.
bool IsUtf8Page(const Subject& page, const Text& contentType);
// UTF-8 text in code page 936.
Text Utf8ToGbk(const Text& text);

// The page-decoding rule for a document's further pages: `utfPage` is the first page's answer
// of HasUtfCharset; `percentDecode` is whether 转码 applies (chapter pages only).
Text DecodePage(Text page, bool utfPage, bool percentDecode);

} // namespace quill
