#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "control_settings.h"
#include "core/controls.h"

namespace quill::cli {

// The window's controls as the command line has them: fixed settings, a chapter list whose
// ticks are chosen once, and the status cells the batch writes. Captions are not shown (the
// command line reports its own progress); messages are kept for the caller to print. Safe to
// use from several threads.
class CommandLineControls final : public Controls {
  public:
    explicit CommandLineControls(ControlSettings settings) : m_settings(std::move(settings)) {}

    // One row per title, numbered from 1 and waiting; ticked when its number lies in
    // [`first`, `last`].
    void listRows(const TextArray& titles, int first, int last);
    // True from the moment a batch has given the commands back, its last act.
    bool batchOver() const { return m_commandsEnabled.load(); }
    int timerPeriod() const { return m_timerPeriod.load(); }
    std::vector<Text> messages() const;

    Text addressText() const override { return m_settings.address; }
    bool transcodeTicked() const override { return m_settings.transcode; }
    bool preprocessTicked() const override { return m_settings.preprocess; }
    bool filterEnabled() const override { return m_settings.filterEnabled; }
    Text filterRules() const override { return m_settings.filterRules; }
    bool utf8Ticked() const override { return m_settings.utf8; }
    int rowCount() const override;
    bool rowTicked(int row) const override;
    Text cellText(int row, int column) const override;
    void setCellText(int row, int column, const Text& text) override;
    void setCaption(Caption, const Text&) override {}
    void setTimerPeriod(int milliseconds) override { m_timerPeriod = milliseconds; }
    void setBatchCommandsEnabled(bool enabled) override { m_commandsEnabled = enabled; }
    void showTimedMessage(const Text& text, const Text& caption, int milliseconds) override;

  private:
    struct Row {
        bool ticked = false;
        Text cells[kColumnCount];
    };

    bool hasCell(int row, int column) const;

    const ControlSettings m_settings;
    mutable std::mutex m_mutex; // guards the rows and the messages
    std::vector<Row> m_rows;
    std::vector<Text> m_messages;
    std::atomic<int> m_timerPeriod{0};
    std::atomic<bool> m_commandsEnabled{true};
};

} // namespace quill::cli
