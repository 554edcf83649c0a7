#include "content/chapter_text.h"
#include "content/text_cleanup.h"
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

// The temp file's content: the title as the list shows it now, then the chapter.
Text ChapterFileContent(const DownloadContext& context, int row, const Text& text) {
    const Text chapter = WithTitleLine(context.state.ChapterTitles[row], text);
    return context.controls.cellText(row, kTitleColumn) + kCrLf + chapter + kCrLf;
}

void StoreChapter(DownloadContext& context, int row) {
    if (!HasChapter(context.state, row)) {
        return;
    }
    SharedState& state = context.state;
    const std::optional<Text> text = ExtractChapterText(
        state, context.controls, row, false, WebPages([&state](std::chrono::milliseconds delay) {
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
    if (!text->empty() &&
        WriteWholeFile(TempFilePath(context, row), ChapterFileContent(context, row, *text))) {
        SetRowStatus(context.controls, row, RowStatus::Stored);
    }
}

} // namespace

void DownloadChapter(DownloadContext& context, int row) {
    StoreChapter(context, row);
    ReleaseWorkerPlace(context.state);
}

} // namespace quill
