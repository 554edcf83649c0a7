/*
 * Keeps the chapter table in memory behind one mutex, so that ticks can be read and status cells
 * written from several threads. Messages the library would show are stored for the caller instead
 * of displayed.
 */
#include "command_line_controls.h"

#include "core/text_rules.h"
#include "download/row_status.h"

namespace quill::cli {

void CommandLineControls::listRows(const TextArray& titles, int first, int last) {
    {
        std::lock_guard lock(m_mutex);
        m_rows.clear();
        for (std::size_t i = 0; i < titles.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            // The first three cells are the number, the title and an empty status. With 5 titles,
            // first 2 and last 3, only rows 2 and 3 are ticked.
            m_rows.push_back(
                {number >= first && number <= last, {DecimalText(number), titles[i], Text()}});
        }
    }
    // The status is written only after the lock is released. SetRowStatus receives these controls,
    // and the mutex is not recursive, so a call back into them under the lock would deadlock.
    for (int row = 0; row < rowCount(); ++row) {
        SetRowStatus(*this, row, RowStatus::Waiting);
    }
}

std::vector<Text> CommandLineControls::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

int CommandLineControls::rowCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_rows.size());
}

bool CommandLineControls::rowTicked(int row) const {
    std::lock_guard lock(m_mutex);
    return hasCell(row, 0) && m_rows[row].ticked;
}

Text CommandLineControls::cellText(int row, int column) const {
    std::lock_guard lock(m_mutex);
    return hasCell(row, column) ? m_rows[row].cells[column] : Text();
}

void CommandLineControls::setCellText(int row, int column, const Text& text) {
    std::lock_guard lock(m_mutex);
    if (hasCell(row, column)) {
        m_rows[row].cells[column] = text;
    }
}

void CommandLineControls::showTimedMessage(const Text& text, const Text&, int) {
    std::lock_guard lock(m_mutex);
    m_messages.push_back(text);
}

// Takes no lock, so it is called only with the mutex already held. An out-of-range row or column
// reads as empty, and a write to it is dropped.
bool CommandLineControls::hasCell(int row, int column) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) && column >= 0 &&
           column < kColumnCount;
}

} // namespace quill::cli
