#include "web/page_reader.h"

#include <thread>

#include "core/text_rules.h"
#include "web/curl_transfer.h"
#include "web/fetch_limits.h"
#include "web/header_text.h"
#include "web/host_pacing.h"
#include "web/request_text.h"
#include "web/retry_policy.h"
#include "web/url_parts.h"

namespace quill {
namespace {

// The request FetchPage sends when given the address alone.
TransferRequest DefaultGet(const Text& address) {
    TransferRequest request;
    request.url = address;
    request.agent = UserAgentFor({});
    request.headerBlock = RequestHeaderBlock({}, address, {});
    return request;
}

using Clock = std::chrono::steady_clock;

Text ContentTypeOf(const std::string& rawHeaders) {
    return TrimText(TextBetween(rawHeaders, "\nContent-Type:", kCrLf, 0, true));
}

struct Answer {
    TransferResult result;
    Verdict verdict;
};

// One try, in its place among the requests in flight to the host; the host's pacing learns
// what came of it. The first try starts the deadline that every try of the page shares.
Answer FetchPaced(TransferRequest& request, const std::string& host, const FetchLimits& limits) {
    HostSlot slot(host);
    if (!request.deadline) {
        request.deadline = Clock::now() + std::chrono::milliseconds(limits.totalTimeoutMs);
    }
    Answer answer{RunTransfer(request), Verdict::Permanent};
    answer.verdict = VerdictOf(answer.result);
    slot.report(answer.verdict);
    return answer;
}

} // namespace

void SleepThrough(std::chrono::milliseconds delay) {
    std::this_thread::sleep_for(delay);
}

Page ReadTypedPage(const Text& address, const BackoffWait& wait) {
    const FetchLimits limits = CurrentFetchLimits();
    TransferRequest request = DefaultGet(address);
    const std::string host = UrlHost(address, true);
    for (int attempt = 1;; ++attempt) {
        const Answer answer = FetchPaced(request, host, limits);
        if (answer.verdict == Verdict::Page) {
            return Page(TextFromBytes(answer.result.body), ContentTypeOf(answer.result.rawHeaders));
        }
        if (!WorthRetrying(answer.verdict) || attempt >= limits.attempts) {
            return {};
        }
        const std::chrono::milliseconds delay =
            BackoffDelay(attempt, RetryAfterSeconds(answer.result.rawHeaders), limits);
        // A try cut by the deadline, or a wait that would reach it, leaves no time for another.
        if (Clock::now() + delay >= *request.deadline) {
            return {};
        }
        wait(delay);
    }
}

Text ReadPage(const Text& address, const BackoffWait& wait) {
    return ReadTypedPage(address, wait).body;
}

PageSource WebPages(BackoffWait wait) {
    return [wait = std::move(wait)](const Text& address) { return ReadTypedPage(address, wait); };
}

} // namespace quill
