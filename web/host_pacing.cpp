#include "web/host_pacing.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

#include "core/never_destroyed.h"

namespace quill {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// Successes in a row before one step back up. A step up that draws a refusal at once doubles
// the run before the next try, so a host's real limit is probed ever more rarely.
constexpr int kFirstRunToStepUp = 16;
constexpr int kLongestRunToStepUp = 1024;
constexpr Milliseconds kFirstSpacing{250};
// Wide enough for a host that wants one request every second or two; a host that refuses
// everything still lets a batch end, each row after its tries.
constexpr Milliseconds kWidestSpacing{2000};
// Halving a spacing below this ends it.
constexpr Milliseconds kNarrowestSpacing{50};

struct Pacer {
    int allowed = kMaxRequestsPerHost;
    int inFlight = 0;
    Milliseconds spacing{0};
    Clock::time_point nextStart{};
    int successes = 0;
    int runToStepUp = kFirstRunToStepUp;
    bool steppedUp = false; // the last change was a step up
    long generation = 0;    // raised by every step down

    bool admits(Clock::time_point now) const { return inFlight < allowed && now >= nextStart; }

    // A refusal of a request sent as the `position`-th in flight, when the host allowed
    // `allowedThen`. The host allows fewer than `position`; the two counts may disagree by
    // requests the host has answered and not yet counted off, so one refusal never takes away
    // more than half the allowance. Only a refusal of a request sent since the last step down
    // steps down again, and spaces the requests once they go one at a time.
    void refuse(int position, int allowedThen, bool sentSinceLastStep) {
        int target = std::max((allowedThen + 1) / 2, position - 1);
        if (!sentSinceLastStep) {
            allowed = std::max(1, std::min(allowed, target));
            return;
        }
        if (steppedUp) {
            runToStepUp = std::min(runToStepUp * 2, kLongestRunToStepUp);
        }
        steppedUp = false;
        successes = 0;
        ++generation;
        if (allowed == 1) {
            spacing = spacing.count() == 0 ? kFirstSpacing : std::min(spacing * 2, kWidestSpacing);
            return;
        }
        allowed = std::max(1, std::min(allowed - 1, target));
    }

    void stepUp() {
        if (++successes < runToStepUp) {
            return;
        }
        successes = 0;
        if (spacing.count() > 0) {
            spacing = spacing / 2 < kNarrowestSpacing ? Milliseconds(0) : spacing / 2;
        } else if (allowed < kMaxRequestsPerHost) {
            ++allowed;
            steppedUp = true;
        }
    }
};

struct Pacing {
    std::mutex mutex;
    std::condition_variable changed;
    std::unordered_map<std::string, Pacer> hosts;
};

Pacing& Hosts() {
    return NeverDestroyed<Pacing>();
}

} // namespace

HostSlot::HostSlot(const std::string& host)
    : m_host(host), m_generation(0), m_position(0), m_allowed(0) {
    Pacing& pacing = Hosts();
    std::unique_lock lock(pacing.mutex);
    for (;;) {
        Pacer& pacer = pacing.hosts[m_host];
        const Clock::time_point now = Clock::now();
        if (pacer.admits(now)) {
            m_position = ++pacer.inFlight;
            m_allowed = pacer.allowed;
            pacer.nextStart = now + pacer.spacing;
            m_generation = pacer.generation;
            return;
        }
        if (pacer.inFlight < pacer.allowed) {
            pacing.changed.wait_until(lock, pacer.nextStart);
        } else {
            pacing.changed.wait(lock);
        }
    }
}

HostSlot::~HostSlot() {
    Pacing& pacing = Hosts();
    {
        std::lock_guard lock(pacing.mutex);
        --pacing.hosts[m_host].inFlight;
    }
    pacing.changed.notify_all();
}

void HostSlot::report(Verdict verdict) {
    Pacing& pacing = Hosts();
    std::lock_guard lock(pacing.mutex);
    Pacer& pacer = pacing.hosts[m_host];
    if (verdict == Verdict::Refused) {
        pacer.refuse(m_position, m_allowed, m_generation == pacer.generation);
    } else if (verdict == Verdict::Page) {
        pacer.stepUp();
    }
}

HostAllowance CurrentAllowance(const std::string& host) {
    Pacing& pacing = Hosts();
    std::lock_guard lock(pacing.mutex);
    const Pacer& pacer = pacing.hosts[host];
    return {pacer.allowed, static_cast<long>(pacer.spacing.count())};
}

void ResetHostPacing() {
    Pacing& pacing = Hosts();
    {
        std::lock_guard lock(pacing.mutex);
        for (auto& [host, pacer] : pacing.hosts) {
            const int inFlight = pacer.inFlight; // those requests still give their places back
            pacer = Pacer();
            pacer.inFlight = inFlight;
        }
    }
    pacing.changed.notify_all();
}

} // namespace quill
