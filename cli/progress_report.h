#pragma once

#include <chrono>
#include <string>

#include "download/batch_tally.h"

namespace quill::cli {

// "37/120 stored, 2 failed, 4.1 chapters/s, 20 s left" after `seconds` of a batch.
std::string ProgressText(const BatchTally& tally, double seconds);

// Progress of one batch on stderr. On a terminal one line redraws itself each period; otherwise
// (a log of a scheduled job) a plain line is written at each tenth of the chapters settled.
class ProgressReport final {
  public:
    explicit ProgressReport(bool terminal);

    void update(const BatchTally& tally);
    // Leaves the last state on a line of its own, so that messages start on a fresh line.
    void finish();

  private:
    double secondsSoFar() const;
    bool plainLineDue(int settled, int ticked) const;

    const bool m_terminal;
    const std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    bool m_lineOpen = false;
    int m_lastReported = -1;
};

} // namespace quill::cli
