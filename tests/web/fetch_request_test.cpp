/*
 * Records the requests FetchPage sends to a local RawServer and checks what goes out. That covers
 * the header block, the request target, the user agent, POST and HEAD bodies, status handling,
 * compressed answers, redirects and proxies. The caller's header text goes in through
 * FetchArgs::headers and comes back holding the default lines FetchPage appended. The same block
 * is sent again on each followed redirect. Tests compare whole request heads where line order
 * matters and count lines by case-insensitive name where only presence does. Expectations about
 * compression follow what the linked libcurl reports.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

#include "core/codepage.h"
#include "core/text_rules.h"
#include "tests/support/compressed_body.h"
#include "tests/support/raw_server.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_certificates.h"
#include "tests/web/fetch_test_support.h"
#include "web/fetch_limits.h"
#include "web/fetch_page.h"

namespace quill {
namespace {

using testing::BodyText;
using testing::BytesOf;
using testing::CompressedReply;
using testing::HttpReply;
using testing::RawReply;
using testing::RawRequest;
using testing::RawServer;

// The agent line expected right after Host when the caller names no agent.
const std::string kDefaultAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The handler for servers whose answer does not matter to the test.
RawReply Page(const RawRequest&) {
    return HttpReply(200, "page body");
}

// The line libcurl adds to ask for the encodings it can decode, as the request carried it.
std::string AcceptEncodingLine(const RawRequest& request) {
    // Rebuilt from the recorded request because the encodings listed depend on how libcurl was
    // built. This keeps exact head comparisons independent of the build.
    return "Accept-Encoding: " + request.header("Accept-Encoding");
}

std::size_t CountLinesNamed(const RawRequest& request, const std::string& name) {
    std::size_t count = 0;
    for (const std::string& line : request.headerLines) {
        // Matches the name followed directly by a colon, ignoring case. For example, "referer: x"
        // counts for Referer, but "X-Referer: x" does not.
        count += LowerAscii(line).starts_with(LowerAscii(name) + ":") ? 1 : 0;
    }
    return count;
}

struct SchemeCase {
    const char* name;
    bool secure;
};

std::ostream& operator<<(std::ostream& out, const SchemeCase& c) {
    return out << c.name;
}

// A recording server over plain HTTP or over TLS with a certificate only this test trusts.
class DefaultRequestTest : public ::testing::TestWithParam<SchemeCase> {
  protected:
    // The certificates are written into m_dir, so m_dir is declared before the limits and the
    // server that read its files. The optionals let the constructor build those two only after
    // choosing plain HTTP or TLS.
    DefaultRequestTest() {
        std::optional<testing::TlsIdentity> identity;
        FetchLimits limits;
        if (GetParam().secure) {
            const testing::TestCertificates certificates =
                testing::MakeTestCertificates(m_dir.path());
            identity = certificates.server;
            limits.caFile = certificates.authorityFile;
        }
        // Installed before the server starts and kept as a member, so the trusted authority stays
        // in force for the whole test.
        m_limits.emplace(limits);
        m_server.emplace(&Page, identity);
    }

    testing::ScratchDirectory m_dir;
    std::optional<testing::ScopedFetchLimits> m_limits;
    std::optional<RawServer> m_server;
};

TEST_P(DefaultRequestTest, defaultGet_sendsExactlyTheFixedHeaderBlock) {
    const Text url = m_server->url("/book/1.html");
    Text headers;
    FetchArgs args;
    args.headers = &headers;

    EXPECT_EQ(BodyText(FetchPage(url, args)), "page body");

    // The caller gave empty header text, so the block is made of the defaults alone, in this
    // order. Referer is the requested address itself.
    const std::string block = "Accept: */*\r\nReferer: " + url +
                              "\r\nAccept-Language: zh-cn\r\n"
                              "Content-Type: application/x-www-form-urlencoded";
    // headers is in/out: after the call it holds exactly the block that was sent.
    EXPECT_EQ(headers, block);
    ASSERT_EQ(m_server->requests().size(), 1u);
    const RawRequest request = m_server->requests()[0];
    // Host, the agent and libcurl's Accept-Encoding come before the block, and no other lines are
    // sent.
    EXPECT_EQ(request.head(),
              "GET /book/1.html HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_server->port()) +
                  "\r\n" + kDefaultAgent + "\r\n" + AcceptEncodingLine(request) + "\r\n" + block);
}

INSTANTIATE_TEST_SUITE_P(Schemes, DefaultRequestTest,
                         ::testing::Values(SchemeCase{"http", false}, SchemeCase{"https", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class RequestTest : public ::testing::Test {
  protected:
    // Records a failure unless exactly one request arrived. When none arrived, it returns an empty
    // request instead of reading past the end.
    RawRequest onlyRequest() const {
        const std::vector<RawRequest> requests = m_server.requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? RawRequest{} : requests.front();
    }

    RawServer m_server{&Page};
};

TEST_F(RequestTest, callerReferer_isKeptAndNotRepeated) {
    Text headers = "Referer: http://elsewhere/";
    FetchArgs args;
    args.headers = &headers;
    FetchPage(m_server.url("/a"), args);

    const RawRequest request = onlyRequest();
    EXPECT_EQ(request.header("Referer"), "http://elsewhere/");
    // A single Referer line shows the default is not added next to the caller's.
    EXPECT_EQ(CountLinesNamed(request, "Referer"), 1u);
}

TEST_F(RequestTest, lowerCaseAcceptLine_stillGetsTheDefaultAcceptAppended) {
    Text headers = "accept: text/html";
    FetchArgs args;
    args.headers = &headers;
    FetchPage(m_server.url("/a"), args);

    // Host, the agent and libcurl's Accept-Encoding come first.
    const std::vector<std::string> lines = onlyRequest().headerLines;
    ASSERT_GE(lines.size(), 5u);
    // The caller's lower-case line is kept as written, and the default Accept still follows it.
    EXPECT_EQ(lines[3], "accept: text/html");
    EXPECT_EQ(lines[4], "Accept: */*");
}

TEST_F(RequestTest, gbkPathWithQueryAndFragment_goesOutVerbatim) {
    // Raw GBK bytes, a dot-dot segment, an escaped slash, a query and a fragment. The target must
    // arrive byte for byte, with no normalising or re-escaping.
    const Text path = "/" + Gbk("章节") + "/../a%2Fb.html?q=" + Gbk("中") + "#frag";
    FetchPage(m_server.url(path));
    EXPECT_EQ(onlyRequest().target(), path);
}

TEST_F(RequestTest, spaceInPath_isEscapedToKeepTheRequestLineWhole) {
    FetchPage(m_server.url("/a b.html"));
    // A space would split the request line into extra parts, so it alone is escaped, as %20.
    EXPECT_EQ(onlyRequest().target(), "/a%20b.html");
}

TEST_F(RequestTest, emptyValuedCallerLine_isSentNotDropped) {
    Text headers = "X-Empty:";
    FetchArgs args;
    args.headers = &headers;
    FetchPage(m_server.url("/a"), args);
    // An empty value still produces one X-Empty line on the wire.
    EXPECT_EQ(CountLinesNamed(onlyRequest(), "X-Empty"), 1u);
}

TEST_F(RequestTest, strayLineBreaksInCallerHeaders_cannotEndTheHeaderSection) {
    // The blank line and the bare LF inside the caller's text could otherwise end the header
    // section early and start a second request.
    Text headers = "X-One: 1\r\n\r\nGET /smuggled HTTP/1.1\nX-Two: 2";
    FetchArgs args;
    args.headers = &headers;
    FetchPage(m_server.url("/a"), args);

    const RawRequest request = onlyRequest();
    // The request keeps its own target, the text after the bare LF still arrives as a header, and
    // nothing spills into the body.
    EXPECT_EQ(request.target(), "/a");
    EXPECT_EQ(request.header("X-Two"), "2");
    EXPECT_TRUE(request.body.empty());
}

struct AgentCase {
    const char* name;
    Text headers;
    Text agentLine; // the one user-agent line the server should see
};

std::ostream& operator<<(std::ostream& out, const AgentCase& c) {
    return out << c.name;
}

class UserAgentTest : public ::testing::TestWithParam<AgentCase> {};

TEST_P(UserAgentTest, callerAgentLine_replacesTheDefault) {
    RawServer server(&Page);
    Text headers = GetParam().headers;
    FetchArgs args;
    args.headers = &headers;
    FetchPage(server.url("/a"), args);

    ASSERT_EQ(server.requests().size(), 1u);
    const RawRequest request = server.requests()[0];
    // Exactly one agent line in total: the caller's takes the default's place instead of joining
    // it.
    EXPECT_EQ(CountLinesNamed(request, "User-Agent"), 1u);
    EXPECT_NE(
        std::find(request.headerLines.begin(), request.headerLines.end(), GetParam().agentLine),
        request.headerLines.end());
}

// Whatever the case of the name, the caller's line is sent as written. In insideOtherName the
// value Bar appears under the plain User-Agent name.
INSTANTIATE_TEST_SUITE_P(
    Table, UserAgentTest,
    ::testing::Values(AgentCase{"canonical", "User-Agent: Foo", "User-Agent: Foo"},
                      AgentCase{"lowerCase", "user-agent: Foo", "user-agent: Foo"},
                      AgentCase{"upperCaseNoSpace", "USER-AGENT:Foo", "USER-AGENT:Foo"},
                      // A line that only ends in the name still names the agent.
                      AgentCase{"insideOtherName", "X-User-Agent: Bar", "User-Agent: Bar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestTest, postFromText_sendsTheTextAsBodyAndFillsPostBytes) {
    Bytes postBytes;
    FetchArgs args;
    args.method = Method::Post;
    // postBytes starts empty, so the text is sent, and the bytes that were sent come back through
    // postBytes.
    args.postText = "a=1&b=2";
    args.postBytes = &postBytes;
    FetchPage(m_server.url("/form"), args);

    const RawRequest request = onlyRequest();
    const std::string url = m_server.url("/form");
    // The default block is the same as for GET. Content-Length 7 is the length of a=1&b=2.
    EXPECT_EQ(request.head(),
              "POST /form HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_server.port()) + "\r\n" +
                  kDefaultAgent + "\r\n" + AcceptEncodingLine(request) +
                  "\r\nAccept: */*\r\nReferer: " + url +
                  "\r\nAccept-Language: zh-cn\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 7");
    EXPECT_EQ(request.body, "a=1&b=2");
    EXPECT_EQ(postBytes, BytesOf("a=1&b=2"));
}

TEST_F(RequestTest, postFromBytes_winsOverTextAndKeepsZeroBytes) {
    // postBytes is not empty, so it is sent instead of postText. The zero byte in the middle shows
    // the body is taken by its length, not up to the first zero.
    Bytes postBytes = BytesOf(std::string_view("a\0b", 3));
    FetchArgs args;
    args.method = Method::Post;
    args.postText = "ignored";
    args.postBytes = &postBytes;
    FetchPage(m_server.url("/form"), args);

    EXPECT_EQ(onlyRequest().body, std::string("a\0b", 3));
}

TEST(HeadRequestTest, head_givesAnEmptyResultButTheHeaders) {
    // The reply has an empty body, and the X-Size header is what the caller should get back.
    RawServer server([](const RawRequest&) { return HttpReply(200, "", {"X-Size: 3"}); });
    Text responseHeaders;
    FetchArgs args;
    args.method = Method::Head;
    args.responseHeaders = &responseHeaders;

    // The result is empty even on success, because a HEAD reply carries no body.
    EXPECT_TRUE(FetchPage(server.url("/a"), args).empty());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].requestLine, "HEAD /a HTTP/1.1");
    EXPECT_NE(responseHeaders.find("X-Size: 3"), Text::npos);
}

// handedBack is false for the 4xx and 5xx rows.
struct BodyCase {
    const char* name;
    int status;
    std::string body;
    bool handedBack = true; // an error status's body is never taken for the page
};

std::ostream& operator<<(std::ostream& out, const BodyCase& c) {
    return out << c.name;
}

class BodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyTest, body_comesBackByteForByteUnlessTheStatusIsAnError) {
    const BodyCase c = GetParam();
    RawServer server([c](const RawRequest&) { return HttpReply(c.status, c.body); });
    Text responseHeaders;
    FetchArgs args;
    args.responseHeaders = &responseHeaders;
    EXPECT_EQ(BodyText(FetchPage(server.url("/a"), args)), c.handedBack ? c.body : "");
    // The headers start with the status line in every case, so the status stays visible even when
    // the body is withheld.
    EXPECT_TRUE(responseHeaders.starts_with("HTTP/1.1 " + std::to_string(c.status)));
}

// zeroBytes checks that zero bytes in the middle of a body survive. A 302 without a Location has
// nothing to follow, so its own body comes back.
INSTANTIATE_TEST_SUITE_P(
    Table, BodyTest,
    ::testing::Values(BodyCase{"gbk", 200, Gbk("第一章 天下") + "\r\n"},
                      BodyCase{"utf8", 200, "\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0"},
                      BodyCase{"zeroBytes", 200, std::string("a\0\0b", 4)},
                      BodyCase{"empty", 200, ""}, BodyCase{"redirectWithoutLocation", 302, "moved"},
                      BodyCase{"badRequest", 400, "<h1>bad</h1>", false},
                      BodyCase{"notFound", 404, "<h1>not here</h1>", false},
                      BodyCase{"tooManyRequests", 429, Gbk("您的访问速度过快"), false},
                      BodyCase{"serverError", 500, "<h1>broken</h1>", false},
                      BodyCase{"serviceUnavailable", 503, Gbk("服务器繁忙"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every request asks for what libcurl can decode: gzip and deflate, and br where it has brotli.
TEST_F(RequestTest, request_asksForCompressedAnswers) {
    FetchPage(m_server.url("/a"));

    const std::string accepted = onlyRequest().header("Accept-Encoding");
    EXPECT_TRUE(ContainsText(accepted, "gzip")) << accepted;
    EXPECT_TRUE(ContainsText(accepted, "deflate")) << accepted;
    // br is required only when the linked libcurl reports brotli support.
    if ((curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_BROTLI) != 0) {
        EXPECT_TRUE(ContainsText(accepted, "br")) << accepted;
    }
}

struct CompressedCase {
    const char* name;
    testing::ContentEncoding encoding;
    Text callerHeaders; // a caller's own Accept-Encoding line replaces the one libcurl adds
};

std::ostream& operator<<(std::ostream& out, const CompressedCase& c) {
    return out << c.name;
}

class CompressedBodyTest : public ::testing::TestWithParam<CompressedCase> {};

TEST_P(CompressedBodyTest, compressedBody_comesBackDecodedAskedForOrNot) {
    const CompressedCase c = GetParam();
    const std::string page = "<html><body><div>" + Gbk("第一章 天下，春眠不觉晓。") + "</div>";
    // The page is sent compressed as the case says, whether or not the request asked for it.
    RawServer server([&](const RawRequest&) { return CompressedReply(page, c.encoding); });
    Text headers = c.callerHeaders;
    FetchArgs args;
    args.headers = &headers;

    // The result is the uncompressed page, so it is decoded even after Accept-Encoding: identity.
    EXPECT_EQ(BodyText(FetchPage(server.url("/a"), args)), page);

    ASSERT_EQ(server.requests().size(), 1u);
    // A caller's Accept-Encoding takes the place of libcurl's line instead of adding a second one.
    EXPECT_EQ(CountLinesNamed(server.requests()[0], "Accept-Encoding"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompressedBodyTest,
    ::testing::Values(CompressedCase{"gzip", testing::ContentEncoding::Gzip, ""},
                      CompressedCase{"deflate", testing::ContentEncoding::Deflate, ""},
                      CompressedCase{"gzipUnasked", testing::ContentEncoding::Gzip,
                                     "Accept-Encoding: identity"},
                      CompressedCase{"deflateUnasked", testing::ContentEncoding::Deflate,
                                     "Accept-Encoding: identity"}),
    [](const auto& info) { return std::string(info.param.name); });

// /old answers with a redirect to `location`; everything else with its own path as the body.
RawServer RedirectingServer(int status, const std::string& location) {
    // Echoing the request line and body lets tests see which method, target and body a followed
    // redirect used.
    return RawServer([status, location](const RawRequest& request) {
        if (request.target() == "/dir/old") {
            return HttpReply(status, "moved", {"Location: " + location});
        }
        return HttpReply(200, request.requestLine + "|" + request.body);
    });
}

TEST(RedirectTest, redirect_isFollowedWithTheSameHeaderBlock) {
    // The relative location next.html resolves against /dir/old to /dir/next.html.
    RawServer server = RedirectingServer(302, "next.html");
    Text responseHeaders;
    FetchArgs args;
    args.responseHeaders = &responseHeaders;

    EXPECT_EQ(BodyText(FetchPage(server.url("/dir/old"), args)), "GET /dir/next.html HTTP/1.1|");
    ASSERT_EQ(server.requests().size(), 2u);
    // The followed request's Referer is the address that redirected, not the new one.
    EXPECT_EQ(server.requests()[1].header("Referer"), server.url("/dir/old"));
    EXPECT_TRUE(responseHeaders.starts_with("HTTP/1.1 200"));
    // responseHeaders describes only the final response: a 200 with no Location from the 302.
    EXPECT_EQ(responseHeaders.find("Location"), Text::npos);
}

TEST(RedirectTest, noRedirect_returnsTheRedirectsOwnBodyAndHeaders) {
    RawServer server = RedirectingServer(302, "/elsewhere");
    Text responseHeaders;
    FetchArgs args;
    // With noRedirect the 302 itself comes back: its body, its status line and its Location.
    args.noRedirect = true;
    args.responseHeaders = &responseHeaders;

    EXPECT_EQ(BodyText(FetchPage(server.url("/dir/old"), args)), "moved");
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(responseHeaders.starts_with("HTTP/1.1 302"));
    EXPECT_NE(responseHeaders.find("Location: /elsewhere"), Text::npos);
}

struct PostRedirectCase {
    const char* name;
    int status;
    std::string followedWith;
};

std::ostream& operator<<(std::ostream& out, const PostRedirectCase& c) {
    return out << c.name;
}

class PostRedirectTest : public ::testing::TestWithParam<PostRedirectCase> {};

TEST_P(PostRedirectTest, postRedirect_followsAsBrowsersDo) {
    RawServer server = RedirectingServer(GetParam().status, "/dir/next");
    FetchArgs args;
    args.method = Method::Post;
    args.postText = "x=1";
    EXPECT_EQ(BodyText(FetchPage(server.url("/dir/old"), args)), GetParam().followedWith);
}

// 302 and 303 turn the POST into a GET with no body. 307 and 308 repeat the POST with its body
// x=1.
INSTANTIATE_TEST_SUITE_P(
    Table, PostRedirectTest,
    ::testing::Values(PostRedirectCase{"found", 302, "GET /dir/next HTTP/1.1|"},
                      PostRedirectCase{"seeOther", 303, "GET /dir/next HTTP/1.1|"},
                      PostRedirectCase{"temporary", 307, "POST /dir/next HTTP/1.1|x=1"},
                      PostRedirectCase{"permanent", 308, "POST /dir/next HTTP/1.1|x=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RedirectTest, plainToSecureRedirect_isFollowedSilently) {
    testing::ScratchDirectory dir;
    const testing::TestCertificates certificates = testing::MakeTestCertificates(dir.path());
    FetchLimits limits;
    limits.caFile = certificates.authorityFile;
    testing::ScopedFetchLimits scoped(limits);
    RawServer secure([](const RawRequest&) { return HttpReply(200, "secure page"); },
                     certificates.server);
    // Location is an absolute https address on another server, so the redirect changes scheme and
    // port.
    RawServer plain = RedirectingServer(301, secure.url("/landing"));

    EXPECT_EQ(BodyText(FetchPage(plain.url("/dir/old"))), "secure page");
    // The authority trusted through caFile also covers the redirected TLS request.
    EXPECT_EQ(secure.requests().size(), 1u);
}

TEST(ProxyTest, plainAddressThroughProxy_sendsTheAbsoluteAddressToTheProxy) {
    RawServer proxy([](const RawRequest&) { return HttpReply(200, "via proxy"); });
    const Text url = "http://novel.invalid/book/1.html";
    FetchArgs args;
    // Only the proxy is contacted, so the unresolvable host does not stop the fetch.
    args.proxy = "127.0.0.1:" + std::to_string(proxy.port());

    EXPECT_EQ(BodyText(FetchPage(url, args)), "via proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    const RawRequest request = proxy.requests()[0];
    // The request line carries the absolute address, while Host and Referer still name the real
    // site.
    EXPECT_EQ(request.requestLine, "GET http://novel.invalid/book/1.html HTTP/1.1");
    EXPECT_EQ(request.header("Host"), "novel.invalid");
    EXPECT_EQ(request.header("Referer"), url);
    EXPECT_EQ(CountLinesNamed(request, "Proxy-Connection"), 0u);
}

TEST(ProxyTest, secureAddressThroughProxy_asksTheProxyForATunnel) {
    // The proxy refuses with 403, so the fetch fails. The recorded CONNECT to host:port still
    // shows that an https address is tunnelled rather than forwarded.
    RawServer proxy([](const RawRequest&) { return HttpReply(403, "no tunnels"); });
    FetchArgs args;
    args.proxy = "127.0.0.1:" + std::to_string(proxy.port());

    EXPECT_TRUE(FetchPage("https://novel.invalid:8443/book/1.html", args).empty());
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].requestLine, "CONNECT novel.invalid:8443 HTTP/1.1");
}

} // namespace
} // namespace quill
