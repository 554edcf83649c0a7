/*
 * Derives each file location of a batch from its output directory: the temp file of each row, the
 * book file, and the chapter store built over the shared state.
 */
#include "book_file_name.h"
#include "core/text_rules.h"
#include "download.h"

namespace quill {

std::filesystem::path TempDirectory(const DownloadContext& context) {
    return context.outputDirectory / "temp";
}

std::filesystem::path TempFilePath(const DownloadContext& context, int row) {
    // Named by the row number as the list shows it, so row 0 is "1.txt". The row is widened first,
    // so row + 1 cannot overflow int.
    return TempDirectory(context) / (DecimalText(static_cast<long long>(row) + 1) + ".txt");
}

std::filesystem::path BookFilePath(const DownloadContext& context) {
    return context.outputDirectory / BookFileName(context.state);
}

ChapterStore BookStore(const DownloadContext& context) {
    return ChapterStore(context.outputDirectory, context.state);
}

std::optional<Text> StoredChapterOfRow(const DownloadContext& context, const ChapterStore& store,
                                       int row) {
    if (row < 0 || row >= static_cast<int>(context.state.ChapterUrls.size())) {
        return std::nullopt;
    }
    return store.get(context.state.ChapterUrls[row]);
}

} // namespace quill
