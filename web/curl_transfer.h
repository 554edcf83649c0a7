#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/text.h"
#include "web/http_method.h"

namespace quill {

// One request as FetchPage has prepared it.
struct TransferRequest {
    Method method = Method::Get;
    Text url;
    Text headerBlock; // sent verbatim, line by line
    Text agent;
    Bytes body; // POST only
    Text proxy;
    bool followRedirects = true;
    bool useCookieStore = true;
    // The request ends by then, redirects included; without one, FetchLimits::totalTimeoutMs
    // after it starts.
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

struct TransferResult {
    bool ok = false;
    long status = 0; // of the final response
    Bytes body;
    std::string rawHeaders; // the final response's status line and header lines
    // A failed transfer that may well succeed when tried again: the connection was closed or
    // reset, or a time bound ran out.
    bool transient = false;
};

// Runs the request within the current FetchLimits. A failed request, or one that hits a bound,
// gives a result that is not ok and holds nothing but whether the failure is transient.
TransferResult RunTransfer(const TransferRequest& request);

} // namespace quill
