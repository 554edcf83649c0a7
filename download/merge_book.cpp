#include "batch_tally.h"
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

// Title line and every temp file 1..n that exists, in row order.
bool WriteBook(const DownloadContext& context, const std::filesystem::path& book) {
    std::ofstream out(book, std::ios::binary | std::ios::trunc);
    const Text titleLine = context.state.BookTitle + kCrLf;
    out.write(titleLine.data(), static_cast<std::streamsize>(titleLine.size()));
    const int rows = context.controls.rowCount();
    for (int row = 0; row < rows && out; ++row) {
        AppendFileIfPresent(out, TempFilePath(context, row));
    }
    out.close();
    return !out.fail();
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
    const bool written = WriteBook(context, book);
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
