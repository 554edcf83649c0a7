/*
 * Drives FetchPage into failure paths against local raw servers. Each failure must look the same
 * to the caller: an empty body, emptied response headers and cookies, and a return well inside
 * kGenerousBound. The stall, total-time, redirect and body-size bounds come from FetchLimits
 * installed through ScopedFetchLimits for one test, so they can be set low and observed. RawServer
 * records every request it reads, which separates a fetch refused before sending from one that
 * reached the server. Success cases next to the failures check that each bound lets work within it
 * finish.
 */
#include <chrono>
#include <gtest/gtest.h>
#include <ostream>

#include "tests/support/free_port.h"
#include "tests/support/raw_server.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_certificates.h"
#include "tests/web/fetch_test_support.h"
#include "web/fetch_limits.h"
#include "web/fetch_page.h"

namespace quill {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing::FreePort;
using testing::HttpReply;
using testing::RawReply;
using testing::RawRequest;
using testing::RawServer;
using testing::ScopedFetchLimits;

// Far above every bound a test sets, yet far below the defaults a missing bound would leave.
constexpr auto kGenerousBound = std::chrono::seconds(20);

// A failed fetch: an empty body and no response headers or cookies.
void ExpectFailure(const Text& url, const FetchArgs& extra = {}) {
    // Prefilled so the checks below prove that a failure clears both outputs rather than leaving
    // them as they were.
    Text responseHeaders = "untouched";
    Text responseCookies = "untouched";
    // A copy of extra with both output pointers set, so callers can add their own arguments
    // without supplying outputs.
    FetchArgs args = extra;
    args.responseHeaders = &responseHeaders;
    args.responseCookies = &responseCookies;
    const auto started = steady_clock::now();
    EXPECT_TRUE(FetchPage(url, args).empty());
    // Catches a bound left unset: a fetch waiting on library defaults would run past this.
    EXPECT_LT(steady_clock::now() - started, kGenerousBound);
    EXPECT_EQ(responseHeaders, "");
    EXPECT_EQ(responseCookies, "");
}

TEST(FetchFaultTest, connectionRefused_givesTheEmptyResult) {
    // A port with nothing listening on it, so the connection is refused.
    ExpectFailure("http://127.0.0.1:" + std::to_string(FreePort()) + "/a");
}

TEST(FetchFaultTest, unresolvableHost_givesTheEmptyResult) {
    // The .invalid top-level domain is reserved and never resolves.
    ExpectFailure("http://novel.invalid/book/1.html");
}

// The in/out rules hold on failure too: the caller's cookies come back merged with none.
TEST(FetchFaultTest, failedFetch_stillMergesSuppliedCookies) {
    // Two spaces after the semicolon. The merged result has one, which shows the cookies were
    // rewritten rather than passed through.
    Text cookies = "a=1;  b=2";
    Text responseCookies;
    FetchArgs args;
    args.cookies = &cookies;
    args.responseCookies = &responseCookies;
    EXPECT_TRUE(FetchPage("http://127.0.0.1:" + std::to_string(FreePort()) + "/a", args).empty());
    // cookies is in/out: the merge rewrites the caller's own string as well.
    EXPECT_EQ(cookies, "a=1; b=2");
    EXPECT_EQ(responseCookies, "a=1; b=2");
}

struct UnsendableCase {
    const char* name;
    std::string path; // after "http://127.0.0.1:<port>"; a full address when it has a scheme
};

std::ostream& operator<<(std::ostream& out, const UnsendableCase& c) {
    return out << c.name;
}

class UnsendableAddressTest : public ::testing::TestWithParam<UnsendableCase> {};

TEST_P(UnsendableAddressTest, unsendableAddress_failsWithoutReachingAnyServer) {
    RawServer server([](const RawRequest&) { return HttpReply(200, "page"); });
    const std::string& path = GetParam().path;
    // Full addresses are used as they stand. Paths are joined to the live server, so any request
    // that went out would be recorded.
    ExpectFailure(path.starts_with("http") ? path : server.url(path));
    // For the path cases, an empty record shows the request was never sent.
    EXPECT_TRUE(server.requests().empty());
}

// The last two paths carry a CR LF or a tab. If sent, the CR LF would add a header line of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Table, UnsendableAddressTest,
    ::testing::Values(UnsendableCase{"queryRightAfterHost", "http://localhost?x=1"},
                      UnsendableCase{"colonWithoutDigits", "http://127.0.0.1:/a"},
                      UnsendableCase{"portAboveRange", "http://127.0.0.1:70000/a"},
                      UnsendableCase{"hostWithAt", "http://user@127.0.0.1/a"},
                      UnsendableCase{"lineBreakInPath", "/a\r\nX-Injected: 1"},
                      UnsendableCase{"tabInPath", "/a\tb"}),
    [](const auto& info) { return std::string(info.param.name); });

// subjectAltName is the name the served certificate is issued for. trustIssuer chooses between
// trusting that certificate's own authority and trusting an unrelated one.
struct CertificateCase {
    const char* name;
    std::string subjectAltName;
    bool trustIssuer;
};

std::ostream& operator<<(std::ostream& out, const CertificateCase& c) {
    return out << c.name;
}

class RejectedCertificateTest : public ::testing::TestWithParam<CertificateCase> {};

TEST_P(RejectedCertificateTest, rejectedCertificate_givesTheEmptyResult) {
    testing::ScratchDirectory served;
    testing::ScratchDirectory other;
    const testing::TestCertificates certificates =
        testing::MakeTestCertificates(served.path(), GetParam().subjectAltName);
    // An unrelated authority, trusted instead of the real issuer in the untrustedIssuer case.
    const testing::TestCertificates stranger = testing::MakeTestCertificates(other.path());
    FetchLimits limits;
    limits.caFile = GetParam().trustIssuer ? certificates.authorityFile : stranger.authorityFile;
    ScopedFetchLimits scoped(limits);
    // Serves TLS with the certificate made for this case.
    RawServer server([](const RawRequest&) { return HttpReply(200, "page"); }, certificates.server);

    ExpectFailure(server.url("/a"));
    // The handler saw no request, so the connection was dropped before any HTTP request was read.
    EXPECT_TRUE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RejectedCertificateTest,
                         ::testing::Values(CertificateCase{"untrustedIssuer", "IP:127.0.0.1",
                                                           false},
                                           CertificateCase{"otherName", "DNS:novel.invalid", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The head promises 1000 body bytes, so any reply that stops sooner is short of its length.
constexpr char kPartialHead[] = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";

struct BrokenReplyCase {
    const char* name;
    RawReply reply;
};

std::ostream& operator<<(std::ostream& out, const BrokenReplyCase& c) {
    return out << c.name;
}

class BrokenReplyTest : public ::testing::TestWithParam<BrokenReplyCase> {};

TEST_P(BrokenReplyTest, brokenReply_givesTheEmptyResult) {
    const RawReply reply = GetParam().reply;
    RawServer server([reply](const RawRequest&) { return reply; });
    ExpectFailure(server.url("/a"));
}

// resetMidBody and truncatedBody both send 100 of the 1000 promised bytes and differ only in the
// ending: a reset versus an orderly close. notHttp sends a first line that is not a status line.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenReplyTest,
    ::testing::Values(BrokenReplyCase{"resetMidBody",
                                      {std::string(kPartialHead) + std::string(100, 'x'),
                                       RawReply::Ending::Reset}},
                      BrokenReplyCase{"truncatedBody",
                                      {std::string(kPartialHead) + std::string(100, 'x'),
                                       RawReply::Ending::Close}},
                      BrokenReplyCase{"resetBeforeAnswer", {"", RawReply::Ending::Reset}},
                      BrokenReplyCase{"closedBeforeAnswer", {"", RawReply::Ending::Close}},
                      BrokenReplyCase{"notHttp", {"hello\r\n\r\n", RawReply::Ending::Close}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StallCase {
    const char* name;
    // Bytes sent before the server falls silent without closing the connection.
    std::string bytesBeforeStall;
};

std::ostream& operator<<(std::ostream& out, const StallCase& c) {
    return out << c.name;
}

class StallTest : public ::testing::TestWithParam<StallCase> {};

TEST_P(StallTest, stalledServer_isGivenUpAfterTheStallBound) {
    FetchLimits limits;
    // A 1000 ms stall bound. ExpectFailure's kGenerousBound limits the wait from above.
    limits.stallTimeoutMs = 1000;
    ScopedFetchLimits scoped(limits);
    const std::string bytes = GetParam().bytesBeforeStall;
    RawServer server([bytes](const RawRequest&) {
        return RawReply{bytes, RawReply::Ending::Stall};
    });

    const auto started = steady_clock::now();
    ExpectFailure(server.url("/a"));
    // At least 900 ms shows the fetch waited out the stall bound instead of failing at once, with
    // 100 ms of slack for timer rounding.
    EXPECT_GE(steady_clock::now() - started, milliseconds(900));
}

// beforeAnyByte is a connection that stays silent from the start. midBody falls silent after the
// head and part of the body.
INSTANTIATE_TEST_SUITE_P(Table, StallTest,
                         ::testing::Values(StallCase{"beforeAnyByte", ""},
                                           StallCase{"midBody",
                                                     std::string(kPartialHead) + "partial"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FetchFaultTest, slowServerThatKeepsSending_outlastsTheStallBound) {
    FetchLimits limits;
    limits.stallTimeoutMs = 1000;
    ScopedFetchLimits scoped(limits);
    const std::string body(10, 'x');
    RawServer server([&body](const RawRequest&) {
        RawReply reply = HttpReply(200, body);
        // Chunks of a sixth of the reply give six or seven sends with 300 ms pauses. Each pause is
        // under the 1000 ms stall bound, while the whole reply takes longer than that bound.
        reply.trickleBytes = reply.bytes.size() / 6;
        reply.tricklePause = milliseconds(300);
        return reply;
    });

    // Getting the whole 10-byte body back shows that the stall bound measures silence, not total
    // time.
    EXPECT_EQ(testing::BodyText(FetchPage(server.url("/a"))), body);
}

// A byte every 200 ms, far inside the stall bound: the total bound ends the request.
TEST(FetchFaultTest, tricklingServer_endsAtTheTotalBound) {
    FetchLimits limits;
    limits.stallTimeoutMs = 10000;
    limits.totalTimeoutMs = 1500;
    ScopedFetchLimits scoped(limits);
    RawServer server([](const RawRequest&) {
        // The head plus 200 body bytes at one byte per 200 ms would take over 40 s, far past the
        // 1500 ms total bound.
        RawReply reply = HttpReply(200, std::string(200, 'x'));
        reply.trickleBytes = 1;
        reply.tricklePause = milliseconds(200);
        return reply;
    });

    const auto started = steady_clock::now();
    ExpectFailure(server.url("/a"));
    const auto took = steady_clock::now() - started;

    EXPECT_GE(took, milliseconds(limits.totalTimeoutMs));
    // Allows up to 1500 ms past the bound for the fetch to notice the deadline and return.
    EXPECT_LT(took, milliseconds(limits.totalTimeoutMs + 1500));
    server.stop();
}

TEST(FetchFaultTest, redirectLoop_endsAtTheRedirectBound) {
    FetchLimits limits;
    // The first request plus 5 followed redirects make 6 requests. The sixth reply is another 302,
    // which the bound does not allow following.
    limits.maxRedirects = 5;
    ScopedFetchLimits scoped(limits);
    RawServer server(
        [](const RawRequest&) { return HttpReply(302, "again", {"Location: /loop"}); });

    ExpectFailure(server.url("/loop"));
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST(FetchFaultTest, redirectsUpToTheBound_areFollowed) {
    FetchLimits limits;
    limits.maxRedirects = 2;
    ScopedFetchLimits scoped(limits);
    RawServer server([](const RawRequest& request) {
        // /a has two characters, so it redirects to /2, which answers 200. That is one redirect,
        // inside the bound of 2.
        const std::string target = request.target();
        return target == "/2"
                   ? HttpReply(200, "arrived")
                   : HttpReply(302, "on", {"Location: /" + std::to_string(target.size())});
    });

    EXPECT_EQ(testing::BodyText(FetchPage(server.url("/a"))), "arrived");
}

struct BodySizeCase {
    const char* name;
    std::size_t bodyBytes;
    bool announced; // a Content-Length header, or a body that ends with the connection
    // Whether the whole body is expected back; otherwise the result must be empty.
    bool kept;
};

std::ostream& operator<<(std::ostream& out, const BodySizeCase& c) {
    return out << c.name;
}

class BodySizeTest : public ::testing::TestWithParam<BodySizeCase> {};

TEST_P(BodySizeTest, bodyAboveTheCap_givesTheEmptyResult) {
    const BodySizeCase c = GetParam();
    FetchLimits limits;
    // A body of exactly 1000 bytes is kept; anything larger gives the empty result, not a
    // truncated body.
    limits.maxBodyBytes = 1000;
    ScopedFetchLimits scoped(limits);
    const std::string body(c.bodyBytes, 'x');
    RawServer server([&c, &body](const RawRequest&) {
        if (c.announced) {
            return HttpReply(200, body);
        }
        // No Content-Length: the body ends when the connection closes, so its size is known only
        // while reading.
        return RawReply{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body};
    });

    EXPECT_EQ(testing::BodyText(FetchPage(server.url("/a"))), c.kept ? body : "");
}

// unannouncedAboveCap sends 50000 bytes with no length to check in advance.
INSTANTIATE_TEST_SUITE_P(Table, BodySizeTest,
                         ::testing::Values(BodySizeCase{"announcedAtCap", 1000, true, true},
                                           BodySizeCase{"announcedAboveCap", 5000, true, false},
                                           BodySizeCase{"unannouncedAtCap", 1000, false, true},
                                           BodySizeCase{"unannouncedAboveCap", 50000, false,
                                                        false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill
