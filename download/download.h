#pragma once

#include <atomic>
#include <filesystem>

#include "chapter_store.h"
#include "core/controls.h"
#include "core/shared_state.h"

namespace quill {

// Where a batch writes: the output directory ("小说下载") and its "temp" directory; and what
// the next batch needs to know of the last one.
struct DownloadContext {
    SharedState& state;
    Controls& controls;
    std::filesystem::path outputDirectory;
    // The ListGeneration the last batch ran over; -1 before the first batch.
    long lastBatchList = -1;
    // This batch runs over the same list as the last one: it keeps the temp files that one
    // wrote, for a list that names no book and so has no chapter store.
    bool resuming = false;
    // From the press of "下载" until the merge starts.
    std::atomic<bool> running{false};
    // Raised from any thread to end the batch early: no further row is dispatched, and once the
    // workers in flight have ended the batch ends without a merge, so no book is written from
    // part of the list. What the workers stored stays.
    std::atomic<bool> stopRequested{false};
};

std::filesystem::path TempDirectory(const DownloadContext& context);
// The temp file of list row `row` (0-based): temp/<row + 1>.txt.
std::filesystem::path TempFilePath(const DownloadContext& context, int row);
// The book file in the output directory, named by BookFileName.
std::filesystem::path BookFilePath(const DownloadContext& context);
// The stored chapters of the book whose list the window shows.
ChapterStore BookStore(const DownloadContext& context);
// The chapter of list row `row` as stored for the book; nothing when it is not.
std::optional<Text> StoredChapterOfRow(const DownloadContext& context, const ChapterStore& store,
                                       int row);

// Window thread, after a parse: every row whose chapter is stored for this book shows
// "下载完成" at once.
void ShowStoredRows(DownloadContext& context);

// Window thread, on a press of "下载": prepares the temp directory and starts the scheduler,
// which fetches only the ticked rows whose chapter is not stored for the book. Pressed again on
// the same list (no parse or reverse since the last batch), it also keeps the temp files of
// the last batch.
void StartDownload(DownloadContext& context);
// Scheduler thread body: one worker per list row, at most six at once.
void DispatchChapters(DownloadContext& context);
// Worker thread body for one row.
void DownloadChapter(DownloadContext& context, int row);
// The period of the window's timer, whose every tick calls ShowProgress.
inline constexpr int kProgressPeriodMilliseconds = 300;
// Window thread, each timer period: shows the worker count and, while a batch runs, its
// progress above the list; starts the merge when done, or ends a stopped batch.
void ShowProgress(DownloadContext& context);
// Merge thread body: writes the book whole, in list order, from the stored chapters of the
// ticked rows with the filter rules in force now (or a row's temp file where it has none), and
// says which ticked rows failed. Written beside and renamed into place, in UTF-8 when that box
// is ticked.
void MergeBook(DownloadContext& context);

} // namespace quill
