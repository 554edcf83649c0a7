#include "web/retry_policy.h"

#include <algorithm>
#include <random>

namespace quill {
namespace {

constexpr long kTooManyRequests = 429;
constexpr long kServiceUnavailable = 503;

bool IsRetriedStatus(long status) {
    return status == 500 || status == 502 || status == 504;
}

double Jitter() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.75, 1.25)(generator);
}

} // namespace

Verdict VerdictOf(const TransferResult& result) {
    if (!result.ok) {
        return result.transient ? Verdict::Transient : Verdict::Permanent;
    }
    if (result.status == kTooManyRequests || result.status == kServiceUnavailable) {
        return Verdict::Refused;
    }
    if (IsRetriedStatus(result.status) || (result.status < 400 && result.body.empty())) {
        return Verdict::Transient;
    }
    return result.status < 400 ? Verdict::Page : Verdict::Permanent;
}

std::chrono::milliseconds BackoffDelay(int failedAttempts, long retryAfterSeconds,
                                       const FetchLimits& limits) {
    const int doublings = std::clamp(failedAttempts - 1, 0, 16);
    const double backoff = static_cast<double>(limits.firstBackoffMs << doublings) * Jitter();
    const long retryAfter =
        std::min(std::max(retryAfterSeconds, 0L) * 1000, limits.maxRetryAfterMs);
    return std::chrono::milliseconds(std::max(static_cast<long>(backoff), retryAfter));
}

} // namespace quill
