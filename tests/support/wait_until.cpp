/*
 * Polls a condition until it holds or a steady-clock deadline passes, sleeping one period between
 * polls.
 */
#include "wait_until.h"

#include <thread>

namespace quill::testing {

bool WaitUntil(std::chrono::milliseconds bound, const std::function<bool()>& done,
               const std::function<void()>& step, std::chrono::milliseconds period) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // done is tested before the deadline is, so even a zero bound checks it once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (step) {
            step();
        }
        std::this_thread::sleep_for(period);
    }
    return true;
}

} // namespace quill::testing
