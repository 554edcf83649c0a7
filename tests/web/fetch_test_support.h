#pragma once

#include <mutex>
#include <string_view>

#include "core/text.h"
#include "web/fetch_limits.h"
#include "web/init_web.h"

namespace quill::testing {

// Sets up the HTTP library the first time a test program calls it, before any of its tests
// fetches; later calls do nothing.
inline void InitWebOnce() {
    static std::once_flag once;
    std::call_once(once, [] { InitWeb(); });
}

// Limits for the length of one test; the ones before come back after it.
class ScopedFetchLimits final {
  public:
    explicit ScopedFetchLimits(const FetchLimits& limits) : m_saved(CurrentFetchLimits()) {
        SetFetchLimits(limits);
    }
    ~ScopedFetchLimits() { SetFetchLimits(m_saved); }
    ScopedFetchLimits(const ScopedFetchLimits&) = delete;
    ScopedFetchLimits& operator=(const ScopedFetchLimits&) = delete;

  private:
    FetchLimits m_saved;
};

// The default limits with backoffs short enough for a test to wait through every try.
inline FetchLimits QuickRetryLimits() {
    FetchLimits limits;
    limits.firstBackoffMs = 10;
    return limits;
}

// Every byte of a body, zero bytes included.
inline std::string BodyText(const Bytes& body) {
    return std::string(body.begin(), body.end());
}

inline Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

} // namespace quill::testing
