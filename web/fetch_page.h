#pragma once

#include <cstddef>
#include <string>

#include "core/text.h"

namespace quill {

// Optional arguments of FetchPage. A null pointer is an omitted in/out argument.
struct FetchArgs {
    int method = 0; // 0 GET, 1 POST, 2 HEAD; anything else counts as 0
    Text postText;
    Text* cookies = nullptr; // omitted: the process-wide cookie store is used
    Text* responseCookies = nullptr;
    Text* headers = nullptr; // extra lines in; the whole block sent out
    Text* responseHeaders = nullptr;
    bool noRedirect = false;
    Bytes* postBytes = nullptr;
    Text proxy; // host:port, empty for a direct connection
    bool mergeCookies = true;
};

// One HTTP(S) request; the body exactly as received, empty on any failure. A response with
// status 400 or above is a failure: its body is never handed back as the page.
Bytes FetchPage(const Text& url, const FetchArgs& args = {});

Text UrlHost(const Text& url, bool keepPort);
int UrlPort(const Text& url);
Text UrlPath(const Text& url);

// Bounds that keep a stalled or hostile server from holding a caller for ever.
struct FetchLimits {
    long connectTimeoutMs = 30000;
    long stallTimeoutMs = 30000;  // no byte received for this long ends the request
    long totalTimeoutMs = 120000; // a request ends after this long, whatever its byte rate
    long maxRedirects = 20;
    std::size_t maxBodyBytes = 64u << 20;
    std::string caFile;           // empty: the system's authorities; tests name their own
    bool reuseConnections = true; // off only to measure what reuse saves
    // A page read tries this often in all on a transient failure, waiting about
    // firstBackoffMs, then twice as long before each further try.
    int attempts = 4;
    long firstBackoffMs = 500;
    long maxRetryAfterMs = 60000; // a server's Retry-After is honoured up to this
};
void SetFetchLimits(const FetchLimits& limits);
FetchLimits CurrentFetchLimits();

// Sets up the HTTP library; call once at start-up before any thread fetches.
void InitWeb();

} // namespace quill
