/*
 * Runs the commands on the chapter list's rows and on the title and address arrays kept in step
 * with them. Every command reads or changes both the list and the arrays together.
 */
#include "list_commands.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>

#include "chapter_list.h"
#include "qt_text.h"

namespace quill {

void ReverseTextArray(TextArray& array) {
    std::reverse(array.begin(), array.end());
}

void TickAllRows(ChapterList& list) {
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        list.setRowTicked(row, true);
    }
}

void InvertTicks(ChapterList& list) {
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        list.setRowTicked(row, !list.rowTicked(row));
    }
}

void ReverseChapterOrder(SharedState& state, ChapterList& list) {
    if (state.ChapterUrls.empty()) {
        return;
    }
    // The whole list is rebuilt: every row comes back ticked and pending, so earlier ticks and
    // statuses do not survive a reversal.
    list.clear();
    ++state.ListGeneration;
    ReverseTextArray(state.ChapterTitles);
    // Both arrays are reversed together, so row i keeps its title and address paired.
    ReverseTextArray(state.ChapterUrls);
    FillChapterList(list, state.ChapterTitles);
}

void CopySelectedAddress(const SharedState& state, const ChapterList& list) {
    const int row = list.selectedRow();
    // A row without an address can only come from a list out of step with the arrays.
    if (row < 0 || row >= static_cast<int>(state.ChapterUrls.size())) {
        return;
    }
    QGuiApplication::clipboard()->setText(ToQString(state.ChapterUrls[row]));
}

} // namespace quill
