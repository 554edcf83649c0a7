/*
 * Counts the ticked rows of the list by their status and builds, from those counts, the caption
 * shown while a batch runs.
 */
#include "batch_tally.h"

#include "core/codepage.h"
#include "core/text_rules.h"
#include "row_status.h"

namespace quill {

BatchTally TallyTickedRows(const Controls& controls) {
    BatchTally tally;
    const int rows = controls.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (!controls.rowTicked(row)) {
            continue;
        }
        ++tally.ticked;
        // A row counts as stored before any failure status is checked; a ticked row with none of
        // the three statuses, not yet fetched or still in flight, counts only toward ticked.
        if (RowHasStatus(controls, row, RowStatus::Stored)) {
            ++tally.stored;
        } else if (RowHasStatus(controls, row, RowStatus::Failed) ||
                   RowHasStatus(controls, row, RowStatus::NoText)) {
            tally.failedRows.push_back(row);
        }
    }
    return tally;
}

Text ProgressCaption(const Text& bookTitle, const BatchTally& tally) {
    // With 3 of 5 ticked rows stored and one failed, the caption is the title, "--已完成3/5" and then
    // "，失败1".
    Text caption =
        bookTitle + Gbk("--已完成") + DecimalText(tally.stored) + "/" + DecimalText(tally.ticked);
    if (!tally.failedRows.empty()) {
        caption += Gbk("，失败") + DecimalText(static_cast<long long>(tally.failedRows.size()));
    }
    return caption;
}

} // namespace quill
