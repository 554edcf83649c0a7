#pragma once

#include <string>

#include "web/retry_policy.h"

namespace quill {

// Never more than this many requests in flight to one host.
inline constexpr int kMaxRequestsPerHost = 6;

// One request's place among those in flight to its host. Taking it waits while the host has as
// many requests in flight as it currently allows, or while its spacing holds the next request
// back. A refusal (429, 503) lowers the number the host allows, down to one, and then spaces its
// requests further and further apart; a run of successes takes these steps back one by one.
// Nothing needs setting: every host starts at kMaxRequestsPerHost without spacing.
// A host that refused a request sent as the k-th in flight allows fewer than k, so the
// allowance drops below k at once, though never by more than half for one refusal.
class HostSlot final {
  public:
    explicit HostSlot(const std::string& host);
    ~HostSlot();
    HostSlot(const HostSlot&) = delete;
    HostSlot& operator=(const HostSlot&) = delete;

    // What the request's answer was; the slot is given back when it goes.
    void report(Verdict verdict);

  private:
    std::string m_host;
    long m_generation; // of the host's allowance when the request was sent
    int m_position;    // requests in flight to the host then, this one included
    int m_allowed;     // and how many the host allowed then
};

// The requests one host allows in flight right now, and the spacing in milliseconds between
// their starts.
struct HostAllowance {
    int inFlight = kMaxRequestsPerHost;
    long spacingMs = 0;

    bool operator==(const HostAllowance&) const = default;
};
HostAllowance CurrentAllowance(const std::string& host);

// Every host starts afresh, as at start-up.
void ResetHostPacing();

} // namespace quill
