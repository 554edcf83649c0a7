#pragma once

#include <cstddef>
#include <string>

namespace quill {

// Bounds that keep a stalled or hostile server from holding a caller for ever.
struct FetchLimits {
    long connectTimeoutMs = 30000;
    long stallTimeoutMs = 30000; // no byte received for this long ends the request
    // A request ends after this long, whatever its byte rate; a page read, all its tries
    // included, too.
    long totalTimeoutMs = 120000;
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

} // namespace quill
