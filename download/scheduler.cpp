#include "batch_tally.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "detached_thread.h"
#include "download.h"
#include "row_status.h"
#include "web/host_pacing.h"
#include "worker_places.h"

namespace quill {
namespace {

// A fresh batch starts from an empty temp directory; one over the same list again keeps it.
void PrepareTempDirectory(const DownloadContext& context) {
    std::error_code error;
    if (!context.resuming) {
        std::filesystem::remove_all(TempDirectory(context), error);
    }
    std::filesystem::create_directory(TempDirectory(context), error);
}

void BeginBatch(DownloadContext& context) {
    // Nothing may rebuild or reorder the chapter arrays, or start a second batch, under the
    // workers.
    context.controls.setBatchCommandsEnabled(false);
    context.controls.setCaption(Caption::DownloadButton, Gbk("下载中"));
    context.stopRequested = false;
    context.resuming = context.lastBatchList == context.state.ListGeneration;
    context.lastBatchList = context.state.ListGeneration;
    PrepareTempDirectory(context);
    ResetHostPacing();
    context.running = true;
    // Every batch needs the timer to be merged, not only the first one after a parse.
    context.controls.setTimerPeriod(kProgressPeriodMilliseconds);
}

// A batch that has nothing to merge gives the window back at once.
void EndBatchWithoutMerge(DownloadContext& context) {
    context.running = false;
    context.controls.setTimerPeriod(0);
    context.controls.setCaption(Caption::DownloadButton, Gbk("下载"));
    context.controls.setBatchCommandsEnabled(true);
}

// Waits for a free place; false, with the place given back, when the batch was stopped during
// the wait.
bool ReservePlaceUnlessStopped(DownloadContext& context) {
    ReserveWorkerPlace(context.state);
    if (!context.stopRequested.load()) {
        return true;
    }
    ReleaseWorkerPlace(context.state);
    return false;
}

// Takes the place reserved for the row. False when no thread could be started for it; the
// place is given back.
bool StartWorker(DownloadContext& context, int row) {
    if (StartDetached([&context, row] { DownloadChapter(context, row); })) {
        return true;
    }
    ReleaseWorkerPlace(context.state);
    return false;
}

// In a batch over the same list again, a ticked row whose temp file is written keeps it, and an
// unticked row gives up its temp file: the book holds the ticked rows.
bool NeedsTempFile(const DownloadContext& context, int row) {
    const std::filesystem::path file = TempFilePath(context, row);
    std::error_code error;
    if (!context.controls.rowTicked(row)) {
        std::filesystem::remove(file, error);
        return false;
    }
    return !context.resuming || !RowHasStatus(context.controls, row, RowStatus::Stored) ||
           !std::filesystem::is_regular_file(file, error);
}

// Only a ticked row whose chapter is not stored for the book is fetched; a stored one shows so.
bool NeedsWorker(DownloadContext& context, const ChapterStore& store, int row) {
    if (context.controls.rowTicked(row) && StoredChapterOfRow(context, store, row)) {
        SetRowStatus(context.controls, row, RowStatus::Stored);
        return false;
    }
    return NeedsTempFile(context, row);
}

void DispatchRow(DownloadContext& context, int row) {
    // A row tried again is no longer counted as failed while it is fetched.
    if (RowHasStatus(context.controls, row, RowStatus::Failed) ||
        RowHasStatus(context.controls, row, RowStatus::NoText)) {
        SetRowStatus(context.controls, row, RowStatus::Waiting);
    }
    if (!StartWorker(context, row)) {
        SetRowStatus(context.controls, row, RowStatus::Failed);
    }
}

bool BatchIsOver(const SharedState& state) {
    // The flag first: it is raised only after the last worker was counted, so no worker left
    // after it means every worker has ended.
    return state.DispatchFlag.load() && NoWorkerLeft(state);
}

void StartMerge(DownloadContext& context) {
    context.state.DispatchFlag = false;
    context.running = false;
    if (!StartDetached([&context] { MergeBook(context); })) {
        context.running = true;
        context.state.DispatchFlag = true; // the next period tries again
        return;
    }
    context.controls.setCaption(Caption::DownloadButton, Gbk("下载"));
}

void ShowBatchProgress(DownloadContext& context) {
    context.controls.setCaption(
        Caption::ListLabel,
        ProgressCaption(context.state.BookTitle, TallyTickedRows(context.controls)));
}

} // namespace

void StartDownload(DownloadContext& context) {
    BeginBatch(context);
    if (!StartDetached([&context] { DispatchChapters(context); })) {
        EndBatchWithoutMerge(context);
    }
}

void DispatchChapters(DownloadContext& context) {
    const ChapterStore store = BookStore(context);
    int row = 0;
    for (; row < context.controls.rowCount() && !context.stopRequested.load(); ++row) {
        if (!NeedsWorker(context, store, row)) {
            continue;
        }
        if (!ReservePlaceUnlessStopped(context)) {
            break;
        }
        DispatchRow(context, row);
    }
    if (row == 0) {
        EndBatchWithoutMerge(context);
        return;
    }
    context.state.DispatchFlag = true;
}

void ShowStoredRows(DownloadContext& context) {
    const ChapterStore store = BookStore(context);
    const int rows = context.controls.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (StoredChapterOfRow(context, store, row)) {
            SetRowStatus(context.controls, row, RowStatus::Stored);
        }
    }
}

void ShowProgress(DownloadContext& context) {
    context.controls.setCaption(Caption::WorkerLabel,
                                Gbk("线程：") + DecimalText(context.state.WorkerCount.load()));
    if (!context.running.load()) {
        return;
    }
    // Read before the tally: once the batch is over, the tally is final.
    const bool over = BatchIsOver(context.state);
    ShowBatchProgress(context);
    if (!over) {
        return;
    }
    if (context.stopRequested.load()) {
        context.state.DispatchFlag = false;
        EndBatchWithoutMerge(context);
        return;
    }
    StartMerge(context);
}

} // namespace quill
