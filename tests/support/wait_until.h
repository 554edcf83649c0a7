#pragma once

#include <chrono>
#include <functional>

namespace quill::testing {

// Polls `done` every `period`, running `step` between polls, until it holds or `bound` has
// passed. False when the bound ran out. Each caller names its bound: a batch under the
// sanitizers needs far longer than a single fault does.
bool WaitUntil(std::chrono::milliseconds bound, const std::function<bool()>& done,
               const std::function<void()>& step = {},
               std::chrono::milliseconds period = std::chrono::milliseconds(2));

} // namespace quill::testing
