#include "worker_places.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/never_destroyed.h"

namespace quill {
namespace {

struct WorkerPlaces {
    std::mutex mutex;
    std::condition_variable freed;
};

WorkerPlaces& Places() {
    return NeverDestroyed<WorkerPlaces>();
}

bool PlaceFree(const SharedState& state) {
    return state.WorkerCount.load() < kMaxWorkers;
}

} // namespace

void ReserveWorkerPlace(SharedState& state) {
    auto& places = Places();
    std::unique_lock lock(places.mutex);
    places.freed.wait(lock, [&state] {
        return PlaceFree(state) && state.RestingWorkers.load() < kMaxRestingWorkers;
    });
    ++state.WorkerCount;
}

void ReleaseWorkerPlace(SharedState& state) {
    auto& places = Places();
    {
        // Under the lock, so a scheduler between its test and its wait cannot miss the wake-up.
        std::lock_guard lock(places.mutex);
        --state.WorkerCount;
    }
    places.freed.notify_all();
}

void WaitOutsideWorkerPlace(SharedState& state, std::chrono::milliseconds delay) {
    auto& places = Places();
    {
        // One step under the lock: the worker is always counted, running or resting.
        std::lock_guard lock(places.mutex);
        ++state.RestingWorkers;
        --state.WorkerCount;
    }
    places.freed.notify_all();
    std::this_thread::sleep_for(delay);
    {
        std::unique_lock lock(places.mutex);
        places.freed.wait(lock, [&state] { return PlaceFree(state); });
        ++state.WorkerCount;
        --state.RestingWorkers;
    }
    places.freed.notify_all();
}

bool NoWorkerLeft(const SharedState& state) {
    std::lock_guard lock(Places().mutex);
    return state.WorkerCount.load() == 0 && state.RestingWorkers.load() == 0;
}

} // namespace quill
