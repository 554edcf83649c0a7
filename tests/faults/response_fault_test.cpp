#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "tests/faults/fault_batch.h"
#include "tests/support/continuation_links.h"

namespace quill::testing {
namespace {

using Ending = RawReply::Ending;

// Row 1 of three, chapter 2; rows 0 and 2 are always served whole.
const std::string kFaultyPath = "/c/2.html";

// Serves row 1's address `path` (and wherever it leads) on the site.
using Serve = std::function<void(FaultSite& site, const std::string& path)>;

// Row 1 could not be read after its tries: left out of the book, "下载失败" and named in the
// closing message.
constexpr bool kFails = true;

struct ResponseCase {
    const char* name;
    Serve serve;
    // Row 1's chapter text in the book; empty: left out of the book.
    Text stored;
    bool fails = false; // else a row left out is read but empty, and still "待下载"
};

std::ostream& operator<<(std::ostream& out, const ResponseCase& testCase) {
    return out << testCase.name;
}

Serve Serves(const RawReply& reply) {
    return [reply](FaultSite& site, const std::string& path) { site.serve(path, reply); };
}

Serve ServesPage(int status, const std::string& page) {
    return Serves(HttpReply(status, page));
}

std::string FaultyPage() {
    return ChapterPage(ChapterBody(2));
}

// The head and the first half of row 1's page, then the connection ends as said. The head
// announces the whole length.
RawReply HalfPage(Ending ending) {
    const RawReply whole = HttpReply(200, FaultyPage());
    return CutReply(whole, whole.bytes.size() - FaultyPage().size() / 2, ending);
}

// Row 1's page grown to exactly `size` bytes by a block without Han characters.
std::string PageOfSize(std::size_t size) {
    const std::string open = "<div class=\"pad\">";
    const std::size_t bare = ChapterPage(ChapterBody(2), open + "</div>").size();
    return ChapterPage(ChapterBody(2), open + std::string(size - bare, 'x') + "</div>");
}

// `redirects` hops from row 1's address to its page.
void ServeRedirectChain(FaultSite& site, const std::string& path, int redirects) {
    const auto hop = [](int n) { return "/hop/" + std::to_string(n); };
    site.serve(path, RedirectReply(hop(1)));
    for (int n = 1; n < redirects; ++n) {
        site.serve(hop(n), RedirectReply(hop(n + 1)));
    }
    site.servePage(hop(redirects), FaultyPage());
}

const std::string kZero(1, '\0');

// Row 1's first page leads on to a continuation page that answers so.
Serve ContinuationAnswers(const RawReply& reply) {
    return [reply](FaultSite& site, const std::string& path) {
        site.servePage(path, ChapterPage(ChapterBody(2), NextPageLink("/c/2_2.html")));
        site.serve("/c/2_2.html", reply);
    };
}

// The first `failures` requests for the path get `failure`, every later one row 1's page.
Serve FailsFirst(int failures, const RawReply& failure) {
    return [failures, failure](FaultSite& site, const std::string& path) {
        auto served = std::make_shared<std::atomic<int>>(0);
        site.serve(path, [served, failures, failure] {
            return ++*served <= failures ? failure : HttpReply(200, FaultyPage());
        });
    };
}

// A continuation page that cannot be read fails the whole chapter: a chapter is stored whole
// or not at all.
std::vector<ResponseCase> TransportCases() {
    return {
        {"StallBeforeTheStatusLine", Serves({"", Ending::Stall}), {}, kFails},
        {"StallMidBody", Serves(HalfPage(Ending::Stall)), {}, kFails},
        {"ResetBeforeTheStatusLine", Serves({"", Ending::Reset}), {}, kFails},
        {"ResetMidBody", Serves(HalfPage(Ending::Reset)), {}, kFails},
        {"BodyShorterThanItsContentLength", Serves(HalfPage(Ending::Close)), {}, kFails},
        {"BodyEndedByTheClose", Serves(UndeclaredLengthReply(FaultyPage())), ChapterBody(2)},
        {"ContinuationPageStalls", ContinuationAnswers({"", Ending::Stall}), {}, kFails},
        {"ContinuationPageResetMidBody", ContinuationAnswers(HalfPage(Ending::Reset)), {}, kFails},
        {"ResetOnTheFirstTries", FailsFirst(3, {"", Ending::Reset}), ChapterBody(2)},
        {"ClosedOnTheFirstTry", FailsFirst(1, {"", Ending::Close}), ChapterBody(2)},
    };
}

// An error page is no page: its text never reaches the book.
std::vector<ResponseCase> StatusCases() {
    return {
        {"NotFoundWithoutBody", [](FaultSite&, const std::string&) {}, {}, kFails},
        {"NotFoundPage",
         ServesPage(404, ChapterPage(Gbk("抱歉，您访问的页面不存在。"))),
         {},
         kFails},
        {"GonePage", ServesPage(410, ChapterPage(Gbk("本章已删除。"))), {}, kFails},
        {"ContinuationPageNotFound", ContinuationAnswers(HttpReply(404, "")), {}, kFails},
        {"ServerErrorWithoutBody", ServesPage(500, ""), {}, kFails},
        {"ServerErrorPage",
         ServesPage(500, ChapterPage(Gbk("服务器繁忙，请稍后再试。"))),
         {},
         kFails},
        {"EmptyPageOnEveryTry", ServesPage(200, ""), {}, kFails},
        {"BusyPageOnTheFirstTry",
         FailsFirst(1, HttpReply(503, ChapterPage(Gbk("服务器繁忙，请稍后再试。")))),
         ChapterBody(2)},
        {"TooFastPageOnTheFirstTries",
         FailsFirst(3, HttpReply(429, ChapterPage(Gbk("您的访问速度过快")))), ChapterBody(2)},
        {"BadGatewayOnTheFirstTry", FailsFirst(1, HttpReply(502, "")), ChapterBody(2)},
        {"GatewayTimeoutOnEveryTry", ServesPage(504, ""), {}, kFails},
    };
}

std::vector<ResponseCase> RedirectCases() {
    return {
        {"RedirectChainAtTheLimit",
         [](FaultSite& site, const std::string& path) {
             ServeRedirectChain(site, path, kMaxRedirects);
         },
         ChapterBody(2)},
        {"RedirectChainBeyondTheLimit",
         [](FaultSite& site, const std::string& path) {
             ServeRedirectChain(site, path, kMaxRedirects + 1);
         },
         {},
         kFails},
        {"RedirectToItself",
         [](FaultSite& site, const std::string& path) { site.serve(path, RedirectReply(path)); },
         {},
         kFails},
        {"RedirectLoop",
         [](FaultSite& site, const std::string& path) {
             site.serve(path, RedirectReply("/loop/a"));
             site.serve("/loop/a", RedirectReply("/loop/b"));
             site.serve("/loop/b", RedirectReply("/loop/a"));
         },
         {},
         kFails},
    };
}

std::vector<ResponseCase> BodySizeCases() {
    return {
        {"BodyAtTheCap", ServesPage(200, PageOfSize(kBodyCap)), ChapterBody(2)},
        {"DeclaredBodyAboveTheCap", ServesPage(200, PageOfSize(kBodyCap + 1)), {}, kFails},
        {"UndeclaredBodyAboveTheCap",
         Serves(UndeclaredLengthReply(PageOfSize(kBodyCap + 1))),
         {},
         kFails},
    };
}

// The page ends at its first zero byte.
std::vector<ResponseCase> ZeroByteCases() {
    return {
        {"ZeroByteBeforeARicherBlock",
         ServesPage(200, ChapterPage(ChapterBody(2), kZero + "<div>" + Gbk("更多更多的正文内容，") +
                                                         ChapterBody(2) + "</div>")),
         ChapterBody(2)},
        {"ZeroByteInsideTheTextBlock",
         ServesPage(200, ChapterPage(Gbk("前半段正文") + kZero + Gbk("后半段正文"))),
         {}},
        {"ZeroByteBeforeTheNextPageLink",
         [](FaultSite& site, const std::string& path) {
             site.servePage(path, ChapterPage(ChapterBody(2), kZero + NextPageLink("/c/2_2.html")));
             site.servePage("/c/2_2.html", ChapterPage(Gbk("不该读到的续页")));
         },
         ChapterBody(2)},
    };
}

std::vector<ResponseCase> CharsetCases() {
    return {
        {"Utf8DeclaredUtf8",
         ServesPage(200, ChapterPage(ConvertGbkToUtf8(ChapterBody(2)), {}, "utf-8")),
         ChapterBody(2)},
        // Read as UTF-8, the bytes are malformed: no Han character is left to choose a block by.
        {"GbkDeclaredUtf8", ServesPage(200, ChapterPage(Gbk(kUtf8ReadableAsGbk), {}, "utf-8")), {}},
        // Not converted: the bytes pass through unchanged, read as the Han characters they spell
        // in code page 936.
        {"Utf8DeclaredGbk", ServesPage(200, ChapterPage(kUtf8ReadableAsGbk, {}, "gbk")),
         kUtf8ReadableAsGbk},
        // Each byte that starts no valid pair becomes "?"; a lead byte never swallows the "<"
        // of the close tag after it.
        // A character of the user-defined area, as some sites write, passes through whole and
        // the text after it stays as it was.
        {"UserDefinedCharacter",
         ServesPage(200, ChapterPage(Gbk("前文") + "\xAA\xA1" + Gbk("中文字句x中"))),
         Gbk("前文") + "\xAA\xA1" + Gbk("中文字句x中")},
        {"InvalidGbkPairs",
         ServesPage(200, ChapterPage(Gbk("正文甲") + "\xFF" + Gbk("乙") +
                                     "\x81"
                                     "9" +
                                     Gbk("丙") + "\x81")),
         Gbk("正文甲") + "?" + Gbk("乙") + "?9" + Gbk("丙") + "?"},
    };
}

class ResponseFaultTest : public FaultBatchTest,
                          public ::testing::WithParamInterface<ResponseCase> {};

TEST_P(ResponseFaultTest, faultyRow_isStoredWholeOrLeftOut) {
    listRows({"/c/1.html", kFaultyPath, "/c/3.html"});
    m_site.servePage("/c/1.html", ChapterPage(ChapterBody(1)));
    m_site.servePage("/c/3.html", ChapterPage(ChapterBody(3)));
    GetParam().serve(m_site, kFaultyPath);

    ASSERT_TRUE(runBatch());

    // A page read whole that yields no text is named like one that could not be read.
    if (GetParam().fails || GetParam().stored.empty()) {
        expectBook({ChapterBody(1), {}, ChapterBody(3)}, {1},
                   GetParam().fails ? "下载失败" : "无正文");
        expectClosingMessage(Gbk("《故障之书》合并完成，1章下载失败：第2章"), 0);
        return;
    }
    expectBook({ChapterBody(1), GetParam().stored, ChapterBody(3)});
    expectClosingMessage(Gbk("《故障之书》下载完毕，合并完成！"));
}

std::string CaseName(const ::testing::TestParamInfo<ResponseCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Transport, ResponseFaultTest, ::testing::ValuesIn(TransportCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Status, ResponseFaultTest, ::testing::ValuesIn(StatusCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Redirects, ResponseFaultTest, ::testing::ValuesIn(RedirectCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(BodySize, ResponseFaultTest, ::testing::ValuesIn(BodySizeCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(ZeroBytes, ResponseFaultTest, ::testing::ValuesIn(ZeroByteCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Charsets, ResponseFaultTest, ::testing::ValuesIn(CharsetCases()),
                         CaseName);

} // namespace
} // namespace quill::testing
