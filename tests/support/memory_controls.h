/*
 * Stands in for the program's controls with plain fields. The core reads and writes through the
 * Controls overrides. Through the test-side methods, the test sets the address, options and rows
 * that those getters return. It then reads back the captions, cell texts, timer period, command
 * state and messages that the setters recorded.
 */
#pragma once

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "core/controls.h"

namespace quill::testing {

// Controls held in memory, for tests of the core. Safe to use from several threads.
class MemoryControls final : public Controls {
  public:
    // One list row: its tick box and one text per column.
    struct Row {
        bool ticked = true;
        Text cells[kColumnCount];
    };
    // A timed message as it was asked for, recorded instead of shown.
    struct Message {
        Text text;
        Text caption;
        int milliseconds = 0;
    };

    Text addressText() const override;
    bool transcodeTicked() const override;
    bool preprocessTicked() const override;
    bool filterEnabled() const override;
    Text filterRules() const override;
    bool utf8Ticked() const override;
    int rowCount() const override;
    bool rowTicked(int row) const override;
    Text cellText(int row, int column) const override;
    void setCellText(int row, int column, const Text& text) override;
    void setCaption(Caption caption, const Text& text) override;
    void setTimerPeriod(int milliseconds) override;
    void setBatchCommandsEnabled(bool enabled) override;
    void showTimedMessage(const Text& text, const Text& caption, int milliseconds) override;

    // Test side.
    void setAddress(const Text& text);
    void setTranscode(bool ticked);
    void setPreprocess(bool ticked);
    void setFilter(bool enabled, const Text& rules);
    void setUtf8(bool ticked);
    // One ticked row per title: "1", title, "待下载" (GBK).
    void fillRows(const TextArray& titles);
    void setRowTicked(int row, bool ticked);
    Text caption(Caption caption) const;
    int timerPeriod() const;
    bool batchCommandsEnabled() const;
    std::vector<Message> messages() const;

  private:
    // mutable so the const getters can lock it too.
    mutable std::mutex m_mutex;
    Text m_address;
    bool m_transcode = false;
    bool m_preprocess = false;
    bool m_filterEnabled = false;
    Text m_filterRules;
    bool m_utf8 = false;
    std::vector<Row> m_rows;
    // Keyed by Caption; a caption missing from the map reads as empty.
    std::map<Caption, Text> m_captions;
    int m_timerPeriod = 0;
    // Starts true, unlike the other flags, so commands read as enabled until the core turns them
    // off.
    bool m_batchCommandsEnabled = true;
    std::vector<Message> m_messages;
};

} // namespace quill::testing
