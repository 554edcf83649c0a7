#pragma once

#include "core/text.h"
#include "regex/subject.h"

namespace quill {

// Plain text lines of a piece of chapter markup. Both take their text by value, so a caller
// that has no more use for a long text can hand it over rather than have it copied.
Text HtmlToText(Text text);
// The same lines left in the engine's form, for the filter rules to run over in turn.
Subject HtmlToLines(Text text);
// Drops one leading and one trailing CR LF and collapses blank lines.
Text RemoveBlankLines(Text text);

// The chapter text with the title line put in front when the text lacks the title.
Text WithTitleLine(const Text& title, const Text& text);

} // namespace quill
