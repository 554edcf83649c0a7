/*
 * Holds one process-wide FetchLimits behind a mutex; setting replaces the whole set and reading
 * hands back a copy, so a caller keeps the limits it read.
 */
#include "web/fetch_limits.h"

#include <mutex>

#include "core/never_destroyed.h"

namespace quill {
namespace {

struct GuardedLimits {
    std::mutex lock;
    FetchLimits limits;
};

GuardedLimits& Current() {
    return NeverDestroyed<GuardedLimits>();
}

} // namespace

void SetFetchLimits(const FetchLimits& limits) {
    std::lock_guard<std::mutex> guard(Current().lock);
    Current().limits = limits;
}

FetchLimits CurrentFetchLimits() {
    std::lock_guard<std::mutex> guard(Current().lock);
    return Current().limits;
}

} // namespace quill
