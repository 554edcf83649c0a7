#include "atomic_file.h"
#include "batch_tally.h"
#include "book_piece.h"
#include "content/filter_rules.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "download.h"
#include "file_bytes.h"

namespace quill {
namespace {

// A message that names failures stays until the user has read it.
const int kMessageStays = 0;
// The closing message names this many failed rows at most.
const std::size_t kNamedFailures = 10;

// A ticked row whose chapter is stored gives it with the rules in force now; any other row
// gives its temp file, if it has one. A chapter the rules empty is left out.
Text RowPiece(const DownloadContext& context, const ChapterStore& store, int row) {
    const std::optional<Text> stored =
        context.controls.rowTicked(row) ? StoredChapterOfRow(context, store, row) : std::nullopt;
    if (!stored) {
        return ReadFileIfPresent(TempFilePath(context, row));
    }
    const Text text =
        context.controls.filterEnabled() ? ApplyFilterRules(*stored, context.controls) : *stored;
    return text.empty() ? Text() : BookPiece(context.state, context.controls, row, text);
}

// Title line, then every row's piece in list order.
Text BookText(const DownloadContext& context) {
    const ChapterStore store = BookStore(context);
    Text book = context.state.BookTitle + kCrLf;
    const int rows = context.controls.rowCount();
    for (int row = 0; row < rows; ++row) {
        book += RowPiece(context, store, row);
    }
    return context.controls.utf8Ticked() ? ConvertGbkToUtf8(book) : book;
}

// "第1、2、3章", row numbers as the list shows them; past the first few, "等" stands for the rest.
Text FailedRowsText(const std::vector<int>& rows) {
    Text text = Gbk("第");
    for (std::size_t i = 0; i < rows.size() && i < kNamedFailures; ++i) {
        text += (i == 0 ? Text() : Gbk("、")) + DecimalText(static_cast<long long>(rows[i]) + 1);
    }
    return text + (rows.size() > kNamedFailures ? Gbk("等") : Text()) + Gbk("章");
}

struct ClosingMessage {
    Text text;
    int milliseconds = kTimedMessageMilliseconds;
};

ClosingMessage ClosingMessageFor(const DownloadContext& context, bool written,
                                 const std::filesystem::path& book,
                                 const std::vector<int>& failedRows) {
    const Text title = Gbk("《") + context.state.BookTitle;
    if (!written) {
        return {title + Gbk("》合并失败，无法写入文件：") + ConvertUtf8ToGbk(book.string())};
    }
    if (failedRows.empty()) {
        return {title + Gbk("》下载完毕，合并完成！")};
    }
    return {title + Gbk("》合并完成，") + DecimalText(static_cast<long long>(failedRows.size())) +
                Gbk("章下载失败：") + FailedRowsText(failedRows),
            kMessageStays};
}

} // namespace

void MergeBook(DownloadContext& context) {
    const auto book = BookFilePath(context);
    const bool written = ReplaceFileAtomically(book, BookText(context));
    const ClosingMessage message =
        ClosingMessageFor(context, written, book, TallyTickedRows(context.controls).failedRows);
    context.controls.setTimerPeriod(0);
    context.controls.showTimedMessage(message.text, Gbk("标题"), message.milliseconds);
    // Only now: a new parse or batch during the merge would change the title and the temp
    // files under it, and a new batch's timer would be stopped by the merge. Last, so that
    // whoever sees the commands back may count on the batch having left everything alone.
    context.controls.setBatchCommandsEnabled(true);
}

} // namespace quill
