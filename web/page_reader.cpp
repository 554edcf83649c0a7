#include "web/page_reader.h"

#include <thread>

#include "web/curl_transfer.h"
#include "web/fetch_page.h"
#include "web/host_pacing.h"
#include "web/request_text.h"
#include "web/retry_policy.h"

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

TransferResult FetchPaced(const TransferRequest& request) {
    HostSlot slot(UrlHost(request.url, true));
    TransferResult result = RunTransfer(request);
    slot.report(VerdictOf(result));
    return result;
}

} // namespace

void SleepThrough(std::chrono::milliseconds delay) {
    std::this_thread::sleep_for(delay);
}

Text ReadPage(const Text& address, const BackoffWait& wait) {
    const FetchLimits limits = CurrentFetchLimits();
    const TransferRequest request = DefaultGet(address);
    for (int attempt = 1;; ++attempt) {
        const TransferResult result = FetchPaced(request);
        const Verdict verdict = VerdictOf(result);
        if (verdict == Verdict::Page) {
            return TextFromBytes(result.body);
        }
        if (!WorthRetrying(verdict) || attempt >= limits.attempts) {
            return {};
        }
        wait(BackoffDelay(attempt, RetryAfterSeconds(result.rawHeaders), limits));
    }
}

} // namespace quill
