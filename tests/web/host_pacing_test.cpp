#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "tests/support/raw_server.h"
#include "tests/web/fetch_test_support.h"
#include "web/host_pacing.h"
#include "web/page_reader.h"

namespace quill {

void PrintTo(const HostAllowance& a, std::ostream* out) {
    *out << a.inFlight << " in flight, " << a.spacingMs << " ms apart";
}

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using testing::HttpReply;
using testing::RawReply;
using testing::RawRequest;
using testing::RawServer;

// One request to `host` and its answer.
void Answer(const std::string& host, Verdict verdict) {
    HostSlot slot(host);
    slot.report(verdict);
}

void AnswerTimes(const std::string& host, Verdict verdict, int times) {
    for (int i = 0; i < times; ++i) {
        Answer(host, verdict);
    }
}

// Six requests in flight; the host refuses the fourth to the sixth, and their answers come in
// any order.
TEST(HostPacingTest, refusalOfTheKthRequestInFlight_allowsFewerThanK) {
    const std::string host = "kth.test:1";
    {
        std::vector<std::unique_ptr<HostSlot>> slots;
        for (int i = 0; i < 6; ++i) {
            slots.push_back(std::make_unique<HostSlot>(host));
        }
        for (int position : {6, 4, 5}) {
            slots[position - 1]->report(Verdict::Refused);
        }
        for (int position : {1, 2, 3}) {
            slots[position - 1]->report(Verdict::Page);
        }
    }
    EXPECT_EQ(CurrentAllowance(host), (HostAllowance{3, 0}));
}

// A refusal of a lone request says little of how many the host allows: each halves the
// allowance, down to one, and then the requests are spaced.
TEST(HostPacingTest, refusalsOfLoneRequests_halveTheAllowanceToOneThenSpaceIt) {
    const std::string host = "lone.test:1";
    EXPECT_EQ(CurrentAllowance(host), (HostAllowance{6, 0}));
    const std::vector<HostAllowance> steps = {{3, 0},   {2, 0},    {1, 0},    {1, 250},
                                              {1, 500}, {1, 1000}, {1, 2000}, {1, 2000}};
    for (const HostAllowance& step : steps) {
        Answer(host, Verdict::Refused);
        EXPECT_EQ(CurrentAllowance(host), step);
    }
}

TEST(HostPacingTest, runsOfSuccesses_takeTheStepsBackOneByOne) {
    const std::string host = "successes.test:1";
    AnswerTimes(host, Verdict::Refused, 4); // 1 in flight, 250 ms apart
    const std::vector<HostAllowance> steps = {{1, 125}, {1, 62}, {1, 0}, {2, 0}, {3, 0},
                                              {4, 0},   {5, 0},  {6, 0}, {6, 0}};
    for (const HostAllowance& step : steps) {
        AnswerTimes(host, Verdict::Page, 15);
        const HostAllowance before = CurrentAllowance(host);
        Answer(host, Verdict::Page);
        EXPECT_EQ(CurrentAllowance(host), step) << "before: " << ::testing::PrintToString(before);
    }
}

// The third request in flight is refused.
void RefuseTheThird(const std::string& host) {
    HostSlot first(host);
    HostSlot second(host);
    HostSlot third(host);
    third.report(Verdict::Refused);
}

// A step up that draws a refusal at once is tried again only after twice as many successes.
TEST(HostPacingTest, stepUpRefusedAtOnce_waitsTwiceAsLongForTheNext) {
    const std::string host = "probe.test:1";
    RefuseTheThird(host);
    RefuseTheThird(host);
    ASSERT_EQ(CurrentAllowance(host), (HostAllowance{2, 0}));
    AnswerTimes(host, Verdict::Page, 16);
    ASSERT_EQ(CurrentAllowance(host), (HostAllowance{3, 0}));
    RefuseTheThird(host);
    ASSERT_EQ(CurrentAllowance(host), (HostAllowance{2, 0}));

    AnswerTimes(host, Verdict::Page, 31);
    EXPECT_EQ(CurrentAllowance(host), (HostAllowance{2, 0}));
    Answer(host, Verdict::Page);
    EXPECT_EQ(CurrentAllowance(host), (HostAllowance{3, 0}));
}

TEST(HostPacingTest, spacing_holdsTheNextRequestBack) {
    const std::string host = "spacing.test:1";
    AnswerTimes(host, Verdict::Refused, 4); // 1 in flight, 250 ms apart
    Answer(host, Verdict::Transient);
    const auto started = Clock::now();
    Answer(host, Verdict::Transient);
    EXPECT_GE(Clock::now() - started, milliseconds(240));
}

TEST(HostPacingTest, resetHostPacing_startsEveryHostAfresh) {
    const std::string host = "reset.test:1";
    AnswerTimes(host, Verdict::Refused, 2);
    ResetHostPacing();
    EXPECT_EQ(CurrentAllowance(host), (HostAllowance{6, 0}));
}

// A loopback site that counts the requests it serves at once; beyond `allowed` it answers 429.
class LimitedSite final {
  public:
    explicit LimitedSite(int allowed, milliseconds latency)
        : m_server([this, allowed, latency](const RawRequest&) {
              const int now = ++m_inFlight;
              for (int most = m_most; now > most && !m_most.compare_exchange_weak(most, now);) {
              }
              std::this_thread::sleep_for(latency);
              RawReply reply =
                  now > allowed ? HttpReply(429, "slow down") : HttpReply(200, "<div>page</div>");
              m_refused += now > allowed ? 1 : 0;
              ++m_requests;
              --m_inFlight;
              return reply;
          }) {}

    std::string url(int page) const { return m_server.url("/p/" + std::to_string(page)); }
    int most() const { return m_most; }
    int refused() const { return m_refused; }
    int requests() const { return m_requests; }

  private:
    std::atomic<int> m_inFlight{0};
    std::atomic<int> m_most{0};
    std::atomic<int> m_refused{0};
    std::atomic<int> m_requests{0};
    RawServer m_server;
};

// `threads` readers share `pages` page reads; how many were read.
int ReadAll(const LimitedSite& site, int threads, int pages) {
    std::atomic<int> next{0};
    std::atomic<int> read{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < threads; ++t) {
        readers.emplace_back([&] {
            for (int page = next++; page < pages; page = next++) {
                read += ReadPage(site.url(page)).empty() ? 0 : 1;
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    return read;
}

TEST(HostPacingTest, manyReaders_neverHaveMoreThanSixRequestsInFlightToOneHost) {
    testing::ScopedFetchLimits limits(testing::QuickRetryLimits());
    LimitedSite site(100, milliseconds(30));

    EXPECT_EQ(ReadAll(site, 12, 60), 60);

    EXPECT_EQ(site.most(), kMaxRequestsPerHost);
}

TEST(HostPacingTest, siteThatAllowsThreeAtOnce_givesEveryPageWithFewRefusals) {
    testing::ScopedFetchLimits limits(testing::QuickRetryLimits());
    LimitedSite site(3, milliseconds(10));
    constexpr int kPages = 300;

    EXPECT_EQ(ReadAll(site, 6, kPages), kPages);

    // Unpaced, six readers draw over 400 refusals here. Paced, the first burst and each probe
    // one step up cost a few; a busy machine that delays the answers adds probes, so the bound
    // leaves room for twice the most seen (16).
    EXPECT_LE(site.refused(), kPages / 10) << "of " << site.requests() << " requests";
}

} // namespace
} // namespace quill
