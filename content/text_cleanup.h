#pragma once

#include "core/controls.h"
#include "core/text.h"

namespace quill {

// Number of characters U+4E00..U+9FA5 in the text.
int CountHanChars(const Text& text);
// Plain text lines of a piece of chapter markup. Both take their text by value, so a caller
// that has no more use for a long text can hand it over rather than have it copied.
Text HtmlToText(Text text);
// Drops one leading and one trailing CR LF and collapses blank lines.
Text RemoveBlankLines(Text text);
// Deletes every match of every rule (one per line of the filter box). A rule the engine
// rejects, or one that runs out of its time on the text, is skipped.
Text ApplyFilterRules(const Text& text, const Controls& controls);

// The chapter text with the title line put in front when the text lacks the title.
Text WithTitleLine(const Text& title, const Text& text);

} // namespace quill
