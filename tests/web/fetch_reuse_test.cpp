/*
 * Checks that back-to-back page fetches to one loopback server share a single connection when
 * reuse is on and open a new one for each request when it is off. Each case sets the reuse flag
 * through scoped fetch limits, fetches the same keep-alive page kRequests times, then counts the
 * distinct connection ids the server recorded.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <set>

#include "tests/support/raw_server.h"
#include "tests/web/fetch_test_support.h"
#include "web/fetch_limits.h"
#include "web/fetch_page.h"

namespace quill {
namespace {

// With reuse off, each request gets its own connection, so 20 fetches should show 20 distinct ids.
constexpr int kRequests = 20;

struct ReuseCase {
    const char* name;
    bool reuse;
    std::size_t connections;
};

std::ostream& operator<<(std::ostream& out, const ReuseCase& c) {
    return out << c.name;
}

class ConnectionReuseTest : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(ConnectionReuseTest, consecutiveFetches_shareOneConnectionUnlessReuseIsOff) {
    FetchLimits limits;
    limits.reuseConnections = GetParam().reuse;
    testing::ScopedFetchLimits scoped(limits);
    testing::RawServer server(
        [](const testing::RawRequest&) { return testing::KeepAliveReply(200, "page"); });

    for (int i = 0; i < kRequests; ++i) {
        // ASSERT stops at the first wrong body, so a failed fetch cannot reach the connection
        // count.
        ASSERT_EQ(testing::BodyText(FetchPage(server.url("/a"))), "page");
    }
    // The set keeps each connection id once: 20 requests on one connection give a size of 1.
    std::set<int> connections;
    for (const testing::RawRequest& request : server.requests()) {
        connections.insert(request.connection);
    }
    EXPECT_EQ(connections.size(), GetParam().connections);
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectionReuseTest,
                         ::testing::Values(ReuseCase{"reused", true, 1},
                                           ReuseCase{"fresh", false, kRequests}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill
