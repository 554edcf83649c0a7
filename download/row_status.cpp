/*
 * A row's status lives only as the text of its status cell. Setting writes the label, and testing
 * compares the cell against it, so the column itself is the record.
 */
#include "row_status.h"

#include "core/codepage.h"

namespace quill {
namespace {

const Text& StatusText(RowStatus status) {
    static const Text waiting = Gbk("待下载");
    static const Text stored = Gbk("下载完成");
    static const Text failed = Gbk("下载失败");
    static const Text noText = Gbk("无正文");
    switch (status) {
    case RowStatus::Stored:
        return stored;
    case RowStatus::Failed:
        return failed;
    case RowStatus::NoText:
        return noText;
    default:
        // Waiting and any other value share the "待下载" label.
        return waiting;
    }
}

} // namespace

void SetRowStatus(Controls& controls, int row, RowStatus status) {
    controls.setCellText(row, kStatusColumn, StatusText(status));
}

bool RowHasStatus(const Controls& controls, int row, RowStatus status) {
    return controls.cellText(row, kStatusColumn) == StatusText(status);
}

} // namespace quill
