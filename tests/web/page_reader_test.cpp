#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "core/codepage.h"
#include "tests/support/raw_server.h"
#include "tests/web/fetch_test_support.h"
#include "web/fetch_limits.h"
#include "web/page_reader.h"

namespace quill {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using testing::HttpReply;
using testing::RawReply;
using testing::RawRequest;
using testing::RawServer;
using testing::ScopedFetchLimits;

const std::string kPage = "<html><body><div>" + Gbk("第一章正文") + "</div></body></html>";

// A server whose first `failures` answers are `failure`, then the page; it notes when each
// request came.
class FlakyServer final {
  public:
    FlakyServer(int failures, RawReply failure)
        : m_server([this, failures, failure](const RawRequest&) {
              std::lock_guard lock(m_mutex);
              m_arrivals.push_back(Clock::now());
              return static_cast<int>(m_arrivals.size()) <= failures ? failure
                                                                     : HttpReply(200, kPage);
          }) {}

    std::string url() const { return m_server.url("/chapter/1.html"); }
    int requests() const {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_arrivals.size());
    }
    // Time between request `n` (0-based) and the one before it.
    milliseconds gapBefore(int n) const {
        std::lock_guard lock(m_mutex);
        return std::chrono::duration_cast<milliseconds>(m_arrivals[n] - m_arrivals[n - 1]);
    }

  private:
    mutable std::mutex m_mutex;
    std::vector<Clock::time_point> m_arrivals;
    RawServer m_server; // last: stops before what it calls goes away
};

struct FailureCase {
    const char* name;
    RawReply failure;
    bool retried; // else the page read fails at once
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.name;
}

std::vector<FailureCase> FailureCases() {
    using Ending = RawReply::Ending;
    return {
        {"busyPage", HttpReply(503, Gbk("服务器繁忙，请稍后再试")), true},
        {"tooFast", HttpReply(429, Gbk("您的访问速度过快")), true},
        {"emptyServerError", HttpReply(500, ""), true},
        {"badGateway", HttpReply(502, "bad gateway"), true},
        {"gatewayTimeout", HttpReply(504, ""), true},
        {"emptyBody", HttpReply(200, ""), true},
        {"closedBeforeAnswering", {"", Ending::Close}, true},
        {"resetBeforeAnswering", {"", Ending::Reset}, true},
        {"notFound", HttpReply(404, Gbk("页面不存在")), false},
        {"gone", HttpReply(410, ""), false},
        {"forbidden", HttpReply(403, "forbidden"), false},
    };
}

class PageReaderTest : public ::testing::TestWithParam<FailureCase> {
  protected:
    ScopedFetchLimits m_limits{testing::QuickRetryLimits()};
};

TEST_P(PageReaderTest, failureOnTheFirstTries_isReadOnTheLastOrFailsAtOnce) {
    const FailureCase& c = GetParam();
    const int attempts = CurrentFetchLimits().attempts;
    FlakyServer server(attempts - 1, c.failure);

    const Text page = ReadPage(server.url());

    EXPECT_EQ(page, c.retried ? kPage : "");
    EXPECT_EQ(server.requests(), c.retried ? attempts : 1);
}

TEST_P(PageReaderTest, failureOnEveryTry_givesTheEmptyTextAfterTheLastTry) {
    const FailureCase& c = GetParam();
    const int attempts = CurrentFetchLimits().attempts;
    FlakyServer server(attempts, c.failure);

    EXPECT_EQ(ReadPage(server.url()), "");
    EXPECT_EQ(server.requests(), c.retried ? attempts : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PageReaderTest, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The waits double from the first backoff on, each give or take a quarter.
TEST(PageReaderBackoffTest, waitsBetweenTries_doubleFromTheFirstBackoff) {
    FetchLimits limits;
    limits.firstBackoffMs = 200;
    ScopedFetchLimits scoped(limits);
    FlakyServer server(3, HttpReply(503, ""));
    std::vector<milliseconds> waits;

    EXPECT_EQ(ReadPage(server.url(), [&waits](milliseconds delay) { waits.push_back(delay); }),
              kPage);

    ASSERT_EQ(waits.size(), 3u);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const long nominal = limits.firstBackoffMs << i;
        EXPECT_GE(waits[i].count(), nominal * 3 / 4) << "wait " << i;
        EXPECT_LE(waits[i].count(), nominal * 5 / 4) << "wait " << i;
    }
}

// Bounds under which a stalled or trickling try meets the page's deadline within a test.
FetchLimits ShortDeadlineLimits() {
    FetchLimits limits = testing::QuickRetryLimits();
    limits.stallTimeoutMs = 1000;
    limits.totalTimeoutMs = 2500;
    return limits;
}

// A byte every 200 ms never stalls; the try runs into the deadline and is not tried again.
TEST(PageReaderDeadlineTest, tryCutByTheDeadline_isNotTriedAgain) {
    ScopedFetchLimits scoped(ShortDeadlineLimits());
    RawReply trickle = HttpReply(200, kPage);
    trickle.promptBytes = trickle.bytes.size() - kPage.size();
    trickle.trickleBytes = 1;
    trickle.tricklePause = milliseconds(200);
    FlakyServer server(CurrentFetchLimits().attempts, trickle);

    EXPECT_EQ(ReadPage(server.url()), "");
    EXPECT_EQ(server.requests(), 1);
}

// Each try stalls for a second of the 2.5 the page has: a fourth try would start too late.
TEST(PageReaderDeadlineTest, stallingTries_shareOneDeadline) {
    ScopedFetchLimits scoped(ShortDeadlineLimits());
    const int attempts = CurrentFetchLimits().attempts;
    FlakyServer server(attempts, {"", RawReply::Ending::Stall});

    EXPECT_EQ(ReadPage(server.url()), "");
    EXPECT_GT(server.requests(), 1);
    EXPECT_LT(server.requests(), attempts);
}

// "Retry-After" as an HTTP date, `seconds` from now.
std::string HttpDateIn(int seconds) {
    const std::time_t when = std::time(nullptr) + seconds;
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

struct RetryAfterCase {
    const char* name;
    std::function<std::string()> value; // made when the test runs: a date must lie ahead
    long maxRetryAfterMs;
    milliseconds least; // the wait before the second try
    milliseconds most;
};

std::ostream& operator<<(std::ostream& out, const RetryAfterCase& c) {
    return out << c.name;
}

class RetryAfterTest : public ::testing::TestWithParam<RetryAfterCase> {};

TEST_P(RetryAfterTest, retryAfter_isHonouredUpToItsCap) {
    const RetryAfterCase& c = GetParam();
    FetchLimits limits = testing::QuickRetryLimits();
    limits.maxRetryAfterMs = c.maxRetryAfterMs;
    ScopedFetchLimits scoped(limits);
    FlakyServer server(1, HttpReply(429, "", {"Retry-After: " + c.value()}));

    EXPECT_EQ(ReadPage(server.url()), kPage);

    ASSERT_EQ(server.requests(), 2);
    EXPECT_GE(server.gapBefore(1), c.least);
    EXPECT_LT(server.gapBefore(1), c.most);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RetryAfterTest,
    ::testing::Values(RetryAfterCase{"seconds", [] { return "1"; }, 60000, milliseconds(1000),
                                     milliseconds(2500)},
                      // A date is read to the second, so it may come up to a second early.
                      RetryAfterCase{"httpDate", [] { return HttpDateIn(2); }, 60000,
                                     milliseconds(1000), milliseconds(3500)},
                      RetryAfterCase{"aboveTheCap", [] { return "100"; }, 300, milliseconds(300),
                                     milliseconds(1500)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill
