#include "book_piece.h"
#include "content/chapter_text.h"
#include "content/filter_rules.h"
#include "download.h"
#include "file_bytes.h"
#include "row_status.h"
#include "worker_places.h"

namespace quill {
namespace {

bool HasChapter(const SharedState& state, int row) {
    return row >= 0 && row < static_cast<int>(state.ChapterUrls.size()) &&
           row < static_cast<int>(state.ChapterTitles.size());
}

// A list that names no book, or a store that cannot be written, keeps the chapter for this
// batch only: in its temp file, after the filter rules, as the book will hold it.
bool WriteTempFile(DownloadContext& context, int row, const Text& text) {
    const Text filtered =
        context.controls.filterEnabled() ? ApplyFilterRules(text, context.controls) : text;
    return !filtered.empty() &&
           WriteWholeFile(TempFilePath(context, row),
                          BookPiece(context.state, context.controls, row, filtered));
}

void StoreChapter(DownloadContext& context, int row) {
    if (!HasChapter(context.state, row)) {
        return;
    }
    SharedState& state = context.state;
    const std::optional<Text> text = ExtractUnfilteredChapterText(
        state, context.controls, row, WebPages([&state](std::chrono::milliseconds delay) {
            WaitOutsideWorkerPlace(state, delay);
        }));
    // The tick is read after the extraction: ticking a row while it downloads still counts.
    if (!context.controls.rowTicked(row)) {
        return;
    }
    if (!text) {
        SetRowStatus(context.controls, row, RowStatus::Failed);
        return;
    }
    if (text->empty()) {
        SetRowStatus(context.controls, row, RowStatus::NoText);
        return;
    }
    if (BookStore(context).put(state.ChapterUrls[row], *text) ||
        WriteTempFile(context, row, *text)) {
        SetRowStatus(context.controls, row, RowStatus::Stored);
    }
}

} // namespace

void DownloadChapter(DownloadContext& context, int row) {
    StoreChapter(context, row);
    ReleaseWorkerPlace(context.state);
}

} // namespace quill
