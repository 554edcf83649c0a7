/*
 * Sorts a transfer's outcome into a Verdict and works out the wait before the next try, from
 * exponential backoff with jitter and the server's Retry-After, read as seconds or as an HTTP
 * date.
 */
#include "web/retry_policy.h"

#include <algorithm>
#include <ctime>
#include <curl/curl.h>
#include <random>

#include "core/text_rules.h"
#include "web/header_text.h"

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

bool IsDecimal(const Text& text) {
    // At most nine digits, so the std::stol below cannot overflow a long.
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

long RetryAfterSeconds(const Text& rawHeaders) {
    const Text value = TrimText(TextBetween(rawHeaders, "\nRetry-After:", kCrLf, 0, true));
    if (IsDecimal(value)) {
        return std::stol(value);
    }
    const std::time_t when = curl_getdate(value.c_str(), nullptr);
    // A date already past gives 0 rather than a negative wait, and so does a value curl_getdate
    // cannot read.
    return when > 0 ? std::max(0L, static_cast<long>(when - std::time(nullptr))) : 0;
}

Verdict VerdictOf(const TransferResult& result) {
    if (!result.ok) {
        return result.transient ? Verdict::Transient : Verdict::Permanent;
    }
    if (result.status == kTooManyRequests || result.status == kServiceUnavailable) {
        return Verdict::Refused;
    }
    // A success status with an empty body counts as transient, so the page is tried again.
    if (IsRetriedStatus(result.status) || (result.status < 400 && result.body.empty())) {
        return Verdict::Transient;
    }
    return result.status < 400 ? Verdict::Page : Verdict::Permanent;
}

std::chrono::milliseconds BackoffDelay(int failedAttempts, long retryAfterSeconds,
                                       const FetchLimits& limits) {
    // Capped at 16 doublings to keep the shift in range; for example, firstBackoffMs 500 after 3
    // failed tries gives 500 << 2 = 2000 ms, or 1500 to 2500 ms with jitter.
    const int doublings = std::clamp(failedAttempts - 1, 0, 16);
    const double backoff = static_cast<double>(limits.firstBackoffMs << doublings) * Jitter();
    const long retryAfter =
        std::min(std::max(retryAfterSeconds, 0L) * 1000, limits.maxRetryAfterMs);
    return std::chrono::milliseconds(std::max(static_cast<long>(backoff), retryAfter));
}

} // namespace quill
