#pragma once

#include <optional>

#include "core/controls.h"
#include "core/shared_state.h"
#include "core/text.h"
#include "web/page_reader.h"

namespace quill {

// The cleaned text of the chapter in list row `row` (0-based), its continuation pages
// included. Reads ChapterUrls and SiteRoot of `state` and the check boxes through `controls`.
// Nothing when one of the chapter's pages could not be read: a chapter comes whole or not at
// all. Pages come from `pages`: the web, waiting between two tries of a page as the calling
// thread does.
std::optional<Text> ExtractChapterText(const SharedState& state, const Controls& controls, int row,
                                       bool rewriteContinueButton,
                                       const PageSource& pages = WebPages());
// The same text before the filter rules, as a batch keeps it: the rules in force when the book
// is written apply then. The continue button is not rewritten.
std::optional<Text> ExtractUnfilteredChapterText(const SharedState& state, const Controls& controls,
                                                 int row, const PageSource& pages = WebPages());

} // namespace quill
