/*
 * Runs one batch from the command line: it starts the download, then wakes every progress period
 * until the controls say the batch is over. Each wake turns the interruptions counted so far into
 * a stop request or an immediate end, and, while the timer period is positive, shows progress and
 * updates the stderr report from the ticked rows.
 */
#include "batch_run.h"

#include <chrono>
#include <thread>
#include <unistd.h>

#include "download/batch_tally.h"
#include "interruption.h"
#include "messages.h"
#include "progress_report.h"

namespace quill::cli {
namespace {

// Runs on the thread that plays the timer, the only one that starts the merge: while `running`
// holds, no merge has begun.
void HandleInterruptions(DownloadContext& context, ProgressReport& report) {
    const int count = InterruptionCount();
    if (count == 0 || !context.running.load()) {
        return;
    }
    // The first interruption only asks for a stop. A later wake with two or more counted ends the
    // program, but only while running still holds.
    if (!context.stopRequested.load()) {
        context.stopRequested = true;
        report.finish();
        PrintError("stopping after the chapters in flight; interrupt again to quit at once");
    } else if (count > 1) {
        EndAsInterrupted();
    }
}

} // namespace

bool RunBatch(DownloadContext& context, const CommandLineControls& controls) {
    CountInterruptions();
    ProgressReport report(isatty(STDERR_FILENO) == 1);
    StartDownload(context);
    while (!controls.batchOver()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kProgressPeriodMilliseconds));
        HandleInterruptions(context, report);
        // With a zero timer period the loop keeps polling interruptions but shows no progress.
        if (controls.timerPeriod() > 0) {
            ShowProgress(context);
            report.update(TallyTickedRows(controls));
        }
    }
    report.finish();
    return !context.stopRequested.load();
}

} // namespace quill::cli
