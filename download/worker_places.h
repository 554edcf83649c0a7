#pragma once

#include <chrono>

#include "core/shared_state.h"

namespace quill {

// At most this many chapter workers run at once.
inline constexpr int kMaxWorkers = 6;
// At most this many more wait out a backoff, so a site that fails every request does not grow
// a thread for every row of the list.
inline constexpr int kMaxRestingWorkers = 4 * kMaxWorkers;

// Blocks until fewer than kMaxWorkers workers run (and not too many rest), then raises
// WorkerCount for the worker about to start, so the count never lags behind a running worker.
void ReserveWorkerPlace(SharedState& state);
// Lowers WorkerCount and wakes a scheduler waiting for a place. After the decrement nothing of
// `state` is touched again, so its owner may go away as soon as the count reads 0.
void ReleaseWorkerPlace(SharedState& state);
// A running worker waits `delay` without its place, so that other rows go on meanwhile, then
// takes a place again. It counts among RestingWorkers while it has none.
void WaitOutsideWorkerPlace(SharedState& state, std::chrono::milliseconds delay);
// True when no worker runs and none rests: every started worker has ended.
bool NoWorkerLeft(const SharedState& state);

} // namespace quill
