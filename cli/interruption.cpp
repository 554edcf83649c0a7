/*
 * Replaces the default end on SIGINT and SIGTERM with a counter the batch can poll.
 * EndAsInterrupted later re-raises the last signal with its default action, so the shell sees the
 * usual end by signal.
 */
#include "interruption.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace quill::cli {
namespace {

// Lock-free, so the handler may touch them.
std::atomic<int> g_count{0};
// Starts as SIGINT, so that EndAsInterrupted has a signal to raise even when none was counted.
std::atomic<int> g_lastSignal{SIGINT};

void Count(int signal) {
    g_lastSignal = signal;
    ++g_count;
}

} // namespace

void CountInterruptions() {
    struct sigaction action {};
    action.sa_handler = Count;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the handler interrupts instead of failing them with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int InterruptionCount() {
    return g_count.load();
}

void EndAsInterrupted() {
    const int signal = g_lastSignal.load();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    // Reached only if the raised signal did not end the process; 128 plus the number follows the
    // shell's rule, for example 130 for SIGINT.
    _exit(128 + signal);
}

} // namespace quill::cli
