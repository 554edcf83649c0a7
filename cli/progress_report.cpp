/*
 * Formats a batch tally as a progress line and writes it to stderr, either redrawn in place on a
 * terminal or as sparse plain lines otherwise. Rate and time left count settled rows, stored plus
 * failed, against time measured from construction. finish belongs after the last update, so that
 * later output does not land on the redrawn line.
 */
#include "progress_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quill::cli {
namespace {

// A plain line at each tenth of the list.
constexpr int kPlainSteps = 10;

int Settled(const BatchTally& tally) {
    return tally.stored + static_cast<int>(tally.failedRows.size());
}

std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string TimeLeft(const BatchTally& tally, double rate) {
    const int remaining = tally.ticked - Settled(tally);
    if (remaining <= 0) {
        return "done";
    }
    if (rate <= 0) {
        return "time left unknown";
    }
    // For example, 37 stored and 2 failed after 10 s is a rate of 3.9. With 120 ticked, 81 remain,
    // and ceil(81 / 3.9) gives 21 s.
    return std::to_string(static_cast<long long>(std::ceil(remaining / rate))) + " s left";
}

} // namespace

std::string ProgressText(const BatchTally& tally, double seconds) {
    // A zero elapsed time gives a rate of 0, shown as time left unknown, instead of a division by
    // zero.
    const double rate = seconds > 0 ? Settled(tally) / seconds : 0;
    return std::to_string(tally.stored) + "/" + std::to_string(tally.ticked) + " stored, " +
           std::to_string(tally.failedRows.size()) + " failed, " + OneDecimal(rate) +
           " chapters/s, " + TimeLeft(tally, rate);
}

ProgressReport::ProgressReport(bool terminal) : m_terminal(terminal) {}

void ProgressReport::update(const BatchTally& tally) {
    const std::string text = ProgressText(tally, secondsSoFar());
    if (m_terminal) {
        // Back to the start of the line, then clear what a longer line left.
        std::fprintf(stderr, "\r%s\x1b[K", text.c_str());
        std::fflush(stderr);
        m_lineOpen = true;
        return;
    }
    const int settled = Settled(tally);
    if (plainLineDue(settled, tally.ticked)) {
        std::fprintf(stderr, "%s\n", text.c_str());
        m_lastReported = settled;
    }
}

void ProgressReport::finish() {
    // Only the terminal mode leaves a line without its break.
    if (m_lineOpen) {
        std::fputc('\n', stderr);
        m_lineOpen = false;
    }
}

double ProgressReport::secondsSoFar() const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_started;
    return elapsed.count();
}

bool ProgressReport::plainLineDue(int settled, int ticked) const {
    // Updates that settle no new row print nothing.
    if (settled == m_lastReported) {
        return false;
    }
    // A step is a tenth of the ticked rows, at least 1. With 120 ticked the step is 12, so a line
    // appears as the settled count crosses 12, 24 and so on. The first report and reaching the
    // total print as well.
    const int step = std::max(1, ticked / kPlainSteps);
    return m_lastReported < 0 || settled == ticked || settled / step > m_lastReported / step;
}

} // namespace quill::cli
