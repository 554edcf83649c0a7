#pragma once

#include <chrono>

#include "web/curl_transfer.h"
#include "web/fetch_limits.h"

namespace quill {

// What one answer means for the page read that asked for it.
enum class Verdict {
    Page,      // a body to read
    Refused,   // 429 or 503: the host wants fewer or slower requests; worth another try
    Transient, // a flaky failure; worth another try
    Permanent, // would fail the same way again
};

Verdict VerdictOf(const TransferResult& result);

inline bool WorthRetrying(Verdict verdict) {
    return verdict == Verdict::Refused || verdict == Verdict::Transient;
}

// The Retry-After of a raw header block, in seconds from now, whether written as seconds or as
// an HTTP date; 0 when there is none.
long RetryAfterSeconds(const Text& rawHeaders);

// How long to wait before the next try after `failedAttempts` tries: firstBackoffMs doubled for
// each try after the first, give or take a quarter so that rows that failed together do not
// come back together; at least the server's Retry-After, up to maxRetryAfterMs.
std::chrono::milliseconds BackoffDelay(int failedAttempts, long retryAfterSeconds,
                                       const FetchLimits& limits);

} // namespace quill
