/*
 * Builds the text that one list row adds to the book.
 */
#include "book_piece.h"

#include "content/text_cleanup.h"
#include "core/text_rules.h"

namespace quill {

Text BookPiece(const SharedState& state, const Controls& controls, int row, const Text& text) {
    // ChapterTitles is indexed by list row, so `row` must be within it; the title cell is read
    // from the list at the time of the call.
    const Text chapter = WithTitleLine(state.ChapterTitles[row], text);
    return controls.cellText(row, kTitleColumn) + kCrLf + chapter + kCrLf;
}

} // namespace quill
