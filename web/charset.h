#pragma once

#include "core/text.h"
#include "regex/subject.h"

namespace quill {

// True when the page's first charset declaration names a UTF charset.
bool HasUtfCharset(const Subject& page);
bool HasUtfCharset(const Text& page);
// UTF-8 text in code page 936.
Text Utf8ToGbk(const Text& text);

// The page-decoding rule for a document's further pages: `utfPage` is the first page's answer
// of HasUtfCharset; `percentDecode` is whether 转码 applies (chapter pages only).
Text DecodePage(Text page, bool utfPage, bool percentDecode);

} // namespace quill
