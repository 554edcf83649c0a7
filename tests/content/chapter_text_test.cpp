/*
 * Tests ExtractChapterText, which reads one row of the list and follows its continuation pages,
 * against pages served from a loopback HTTP server. It returns the joined text in code page 936
 * with CR LF line breaks. The fixture keeps a map from path to body, content type and an optional
 * hook run on the server thread, and counts requests per path under a mutex. It fills SharedState
 * with the row addresses and list address the extraction reads, and MemoryControls supplies the
 * window's preprocess, transcode and filter settings. Tests check the returned text and which
 * pages were requested, which shows where the chain of pages stopped.
 */
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/chapter_text.h"
#include "core/codepage.h"
#include "core/shared_state.h"
#include "core/text_rules.h"
#include "tests/support/chapter_fixture.h"
#include "tests/support/continuation_links.h"
#include "tests/support/local_server.h"
#include "tests/support/memory_controls.h"
#include "tests/web/fetch_test_support.h"

namespace quill {
namespace {

using testing::ContinueButton;
using testing::NextChapterLink;
using testing::NextPageLink;

// A page whose head declares `charset`, around `body`; its markup is ASCII, so the page is in
// the encoding of `body`.
std::string PageMarkup(const std::string& body, const std::string& charset = "gbk") {
    // The head and the body's opening and closing use CR LF, so `body` sits on lines of its own.
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\"></head><body>\r\n" + body + "\r\n</body></html>";
}

// A GBK page of `text`, written as UTF-8 here, then `after` (links), in code page 936 already.
Text GbkPage(const std::string& text, const Text& after = {}) {
    // The text is converted to code page 936 here; `after` is appended unchanged.
    return PageMarkup(Gbk(text.c_str()) + after);
}

std::string Block(const std::string& text) {
    return "<div id=\"content\">" + text + "</div>";
}

// Writes every byte as %XX with two uppercase hex digits, ASCII included. The 4-byte buffer holds
// those three characters and the terminator.
std::string PercentEncoded(const std::string& bytes) {
    std::string encoded;
    for (unsigned char byte : bytes) {
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", byte);
        encoded += escape;
    }
    return encoded;
}

// A small site of fixture pages on the loopback server, with the list and the window's
// settings the extraction reads.
class ChapterTextTest : public ::testing::Test {
  protected:
    ChapterTextTest() {
        // Every GET path is routed to answer, which looks the path up in m_pages.
        testing::InitWebOnce();
        m_server.server().Get(".*",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  answer(request.path, response);
                              });
        m_server.start();
        m_state.SiteRoot = m_server.url("");
    }

    // Serves `body` at `path`; `beforeAnswer` runs on the server's thread just before.
    void serve(const std::string& path, const Text& body, std::function<void()> beforeAnswer = {}) {
        // Locked because answer reads m_pages on the server's thread.
        std::lock_guard lock(m_mutex);
        m_pages[path] = {body, std::move(beforeAnswer), "text/html"};
    }

    // Serves `body` at `path` with `contentType` as its Content-Type header.
    void serveAs(const std::string& path, const Text& body, const std::string& contentType) {
        std::lock_guard lock(m_mutex);
        m_pages[path] = {body, {}, contentType};
    }

    void listRows(const std::vector<std::string>& paths) {
        m_state.ChapterUrls.clear();
        for (const std::string& path : paths) {
            m_state.ChapterUrls.push_back(m_server.url(path));
        }
        // One empty title per row, so titles and addresses have the same count.
        m_state.ChapterTitles.resize(paths.size());
    }

    void listAddress(const std::string& path) { m_state.ListAddress = m_server.url(path); }

    // operator[] inserts 0 for a path never asked for, so an unrequested page reads as 0.
    int requests(const std::string& path) {
        std::lock_guard lock(m_mutex);
        return m_requests[path];
    }

    // Nothing when a page of the chapter could not be read.
    std::optional<Text> extract(int row, bool rewriteContinueButton = false) {
        return ExtractChapterText(m_state, m_controls, row, rewriteContinueButton);
    }

    testing::MemoryControls m_controls;
    SharedState m_state;

  private:
    struct Page {
        Text body;
        std::function<void()> beforeAnswer;
        std::string contentType;
    };

    void answer(const std::string& path, httplib::Response& response) {
        // The page is copied out under the lock and served after the lock is released, so the hook
        // runs without m_mutex held. Requests are counted even for a 404, which the test of a
        // missing continuation relies on.
        Page page;
        {
            std::lock_guard lock(m_mutex);
            ++m_requests[path];
            const auto found = m_pages.find(path);
            if (found == m_pages.end()) {
                response.status = 404;
                return;
            }
            page = found->second;
        }
        if (page.beforeAnswer) {
            page.beforeAnswer();
        }
        response.set_content(page.body, page.contentType);
    }

    std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
    std::map<std::string, int> m_requests;
    // Last, so that it stops before the pages it serves go away.
    quill::testing::LocalServer m_server;
};

// The nav div lies outside the content block and stays out of the text. Two br tags in a row give
// a single line break.
TEST_F(ChapterTextTest, severalPages_joinTheirMainBlocksByLines) {
    serve("/c/1.html", GbkPage("<div class=\"nav\">目录</div>" + Block("甲甲<br><br>乙乙"),
                               NextPageLink("/c/1_2.html")));
    serve("/c/1_2.html", GbkPage(Block("<p>丙</p>")));
    listRows({"/c/1.html"});
    // The closing paragraph mark of the last page leaves its line break.
    EXPECT_EQ(extract(0), Gbk("甲甲\r\n乙乙\r\n丙\r\n"));
}

// Both blocks hold two Han characters; the tie goes to the earlier span.
TEST_F(ChapterTextTest, equalHanCounts_keepTheEarlierBlock) {
    serve("/c/1.html", GbkPage("<span>甲乙</span><div>丙丁</div>"));
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(0), Gbk("甲乙"));
}

TEST_F(ChapterTextTest, bothContinuationLinks_nextPageIsPreferred) {
    // A page with both links: the next-page link is taken, and the chapter link's target is never
    // requested.
    serve("/c/1.html",
          GbkPage(Block("甲"), NextChapterLink("/c/9.html") + NextPageLink("/c/1_2.html")));
    serve("/c/1_2.html", GbkPage(Block("乙")));
    serve("/c/9.html", GbkPage(Block("丙")));
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(0), Gbk("甲\r\n乙"));
    EXPECT_EQ(requests("/c/9.html"), 0);
}

// A continuation address with a query string is not followed, so the chapter ends at its first
// page.
TEST_F(ChapterTextTest, linkWithQuery_endsTheChapter) {
    serve("/c/1.html", GbkPage(Block("甲"), NextPageLink("/c/1_2.html?p=2")));
    serve("/c/1_2.html", GbkPage(Block("乙")));
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(0), Gbk("甲"));
    EXPECT_EQ(requests("/c/1_2.html"), 0);
}

// A next-page link to the next row's address ends the chapter, so that row is not pulled into this
// one.
TEST_F(ChapterTextTest, nextPageLinkIntoTheNextRow_endsTheChapter) {
    serve("/c/1.html", GbkPage(Block("甲"), NextPageLink("/c/2.html")));
    serve("/c/2.html", GbkPage(Block("乙")));
    listRows({"/c/1.html", "/c/2.html"});
    EXPECT_EQ(extract(0), Gbk("甲"));
    EXPECT_EQ(requests("/c/2.html"), 0);
}

// A next-chapter link to a page other than the next row is followed. The chain then stops at 1_2's
// link into /c/2.html.
TEST_F(ChapterTextTest, nextChapterLinkOutsideTheNextRow_isFollowed) {
    serve("/c/1.html", GbkPage(Block("甲"), NextChapterLink("/c/1_2.html")));
    serve("/c/1_2.html", GbkPage(Block("乙"), NextChapterLink("/c/2.html")));
    serve("/c/2.html", GbkPage(Block("丙")));
    listRows({"/c/1.html", "/c/2.html"});
    EXPECT_EQ(extract(0), Gbk("甲\r\n乙"));
}

// The link placed on the last row's page, where it points, and whether the extraction should
// request it.
struct LastRowCase {
    const char* name;
    Text link;
    std::string target;
    bool followed;
};

// Prints only the name, so gtest shows the case name rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const LastRowCase& c) {
    return out << c.name;
}

class LastRowTest : public ChapterTextTest, public ::testing::WithParamInterface<LastRowCase> {};

// Row 1 is the last row, so no following row bounds the chain. The list address /c/ is set so that
// links back to the list are recognised.
TEST_P(LastRowTest, lastRow_followsOnlyARealContinuation) {
    serve("/c/", GbkPage(Block("目录")));
    serve("/c/1.html", GbkPage(Block("甲")));
    serve("/c/2.html", GbkPage(Block("乙"), GetParam().link));
    serve(GetParam().target, GbkPage(Block("丙")));
    listRows({"/c/1.html", "/c/2.html"});
    listAddress("/c/");
    EXPECT_EQ(extract(1), GetParam().followed ? Gbk("乙\r\n丙") : Gbk("乙"));
    EXPECT_EQ(requests(GetParam().target), GetParam().followed ? 1 : 0);
}

// From the last row, a next-chapter link is followed only into the row's own stem in the same
// folder, /c/2_2.html for /c/2.html. A next-page link is followed beyond the list, but neither
// kind is followed to the list page.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastRowTest,
    ::testing::Values(LastRowCase{"nextPageLink", NextPageLink("/c/3.html"), "/c/3.html", true},
                      // Mobile pages label the link to a chapter's second page "下一章".
                      LastRowCase{"nextChapterLinkIntoTheStem", NextChapterLink("/c/2_2.html"),
                                  "/c/2_2.html", true},
                      LastRowCase{"nextChapterLinkBeyondTheList", NextChapterLink("/c/3.html"),
                                  "/c/3.html", false},
                      LastRowCase{"nextChapterLinkToTheList", NextChapterLink("/c/"), "/c/", false},
                      LastRowCase{"nextPageLinkToTheList", NextPageLink("/c/"), "/c/", false},
                      LastRowCase{"stemInAnotherFolder", NextChapterLink("/d/2_2.html"),
                                  "/d/2_2.html", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the row is not the last one, and its next-chapter link names the list address; the chapter
// still ends without requesting it.
TEST_F(ChapterTextTest, nextChapterLinkToTheList_endsAChapterOfAnyRow) {
    serve("/book/", GbkPage(Block("目录")));
    serve("/c/1.html", GbkPage(Block("甲"), NextChapterLink("/book/")));
    listRows({"/c/1.html", "/c/2.html"});
    listAddress("/book/");
    EXPECT_EQ(extract(0), Gbk("甲"));
    EXPECT_EQ(requests("/book/"), 0);
}

// A chain of two continue buttons, to count how many of them the rewrite follows.
class ContinueButtonTest : public ChapterTextTest {
  protected:
    ContinueButtonTest() {
        serve("/c/1.html", GbkPage(Block("甲"), ContinueButton("/c/1_2.html")));
        serve("/c/1_2.html", GbkPage(Block("乙"), ContinueButton("/c/1_3.html")));
        serve("/c/1_3.html", GbkPage(Block("丙")));
        listRows({"/c/1.html"});
    }
};

// Only the first page's button is followed; the button on 1_2 leading to 1_3 is ignored.
TEST_F(ContinueButtonTest, rewriteOn_followsTheButtonOfTheFirstPageOnly) {
    EXPECT_EQ(extract(0, true), Gbk("甲\r\n乙"));
    EXPECT_EQ(requests("/c/1_3.html"), 0);
}

TEST_F(ContinueButtonTest, rewriteOff_leavesTheButtonAlone) {
    EXPECT_EQ(extract(0, false), Gbk("甲"));
    EXPECT_EQ(requests("/c/1_2.html"), 0);
}

TEST_F(ChapterTextTest, utfFirstPage_convertsEveryContinuationPage) {
    serve("/c/1.html",
          PageMarkup(Block("甲") + ConvertGbkToUtf8(NextPageLink("/c/1_2.html")), "utf-8"));
    // Declares gbk, yet is UTF-8 like the first page.
    serve("/c/1_2.html", PageMarkup(Block("乙"), "gbk"));
    listRows({"/c/1.html"});
    // The continuation page is read in the first page's encoding, not in the one it declares.
    EXPECT_EQ(extract(0), Gbk("甲\r\n乙"));
}

// A page served with a given Content-Type, and the code page 936 text expected from it.
struct DecodingCase {
    const char* name;
    Text page;
    std::string contentType;
    Text text;
};

std::ostream& operator<<(std::ostream& out, const DecodingCase& c) {
    return out << c.name;
}

class PageDecodingTest : public ChapterTextTest,
                         public ::testing::WithParamInterface<DecodingCase> {};

TEST_P(PageDecodingTest, page_isReadInTheCharsetItsBytesHeadAndHeaderShow) {
    serveAs("/c/1.html", GetParam().page, GetParam().contentType);
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(0), GetParam().text);
}

// In the last two, the navigation block has more Han characters than the story block unless
// the story's references are counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageDecodingTest,
    ::testing::Values(
        DecodingCase{"utf8WithoutDeclaration",
                     "<html><body>" + Block("\xE4\xB8\xAD\xE6\x96\x87") + "</body></html>",
                     "text/html", Gbk("中文")},
        DecodingCase{"utf8DeclaredGbk", PageMarkup(Block("\xE4\xB8\xAD\xE6\x96\x87"), "gbk"),
                     "text/html; charset=gbk", Gbk("中文")},
        DecodingCase{"asciiPageWithUtf8Header",
                     "<html><body>" + Block("a&#x4E2D;b") + "</body></html>",
                     "text/html; charset=utf-8", Gbk("a中b")},
        DecodingCase{
            "numericReferences",
            GbkPage("<div>首页目录</div>" + Block("&#x4E2D;&#25991;&#x5B57;&#31526;&#x4E32;")),
            "text/html", Gbk("中文字符串")},
        DecodingCase{"namedReferences",
                     GbkPage("<div>目录</div>" +
                             Block("&ldquo;&#x4E2D;&#25991;&#x5B57;&#31526;&rdquo;&amp;")),
                     "text/html", Gbk("“中文字符”&")}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    std::string page; // UTF-8 here, served in code page 936
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
    return out << c.name;
}

class StoryLayoutTest : public ChapterTextTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StoryLayoutTest, storyOutsideTheUsualBlock_isFoundWhole) {
    // The whole page, markup included, is converted to code page 936 before it is served.
    serve("/c/1.html", Gbk(GetParam().page.c_str()));
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(0), Gbk(GetParam().text.c_str()));
}

// Three paragraphs, long enough to be a story rather than a stray line.
const std::string kFirst = "天色渐渐暗了下来，街上的行人越来越少，只剩下几盏昏黄的路灯还亮着，"
                           "照着湿漉漉的石板路和路边那排早已关门的铺子。";
const std::string kSecond = "他推开门走了出去，风从巷子深处吹来，带着一股潮湿的泥土气味，"
                            "也带来了远处河边那些人家做晚饭时飘出的炊烟。";
const std::string kThird = "远处传来一阵钟声，他停下脚步，回头望了一眼那扇半掩的木门，"
                           "门里的灯光昏昏暗暗，像是随时都会熄灭一样。";
// Paragraphs joined by CR LF with no trailing break: the form every layout below must come out in.
const std::string kStory = kFirst + "\r\n" + kSecond + "\r\n" + kThird;
// A navigation block with a few Han characters, which the markup search alone would take for
// the story.
const std::string kTop = "<div class=\"top\">首页书架</div>";

// Three paragraphs, each wrapped in `open` and `close`.
std::string Paragraphs(const std::string& open, const std::string& close) {
    // No separators besides what `open` and `close` add.
    return open + kFirst + close + open + kSecond + close + open + kThird + close;
}

// Each layout places the three paragraphs somewhere other than a content block, behind a
// navigation block, and each must yield kStory. The last one decodes references one level only:
// &amp;lt; becomes &lt;, not <.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryLayoutTest,
    ::testing::Values(
        LayoutCase{"paragraphsInTableCells",
                   PageMarkup(kTop + "<table>" + Paragraphs("<tr><td>", "</td></tr>") + "</table>"),
                   kStory},
        LayoutCase{
            "oneDivPerParagraph",
            PageMarkup(kTop + "<div class=\"box\">" + Paragraphs("<div>", "</div>") + "</div>"),
            kStory},
        LayoutCase{"looseTextBetweenAdDivs",
                   PageMarkup(kTop + "<div id=\"main\">" + kFirst +
                              "<br><div class=\"ad-box\">广告招租</div>" + kSecond +
                              "<br><div class=\"ad-box\">广告招租</div>" + kThird + "</div>"),
                   kStory},
        LayoutCase{"looseTextInBodyOfUnclosedHead",
                   "<html><head><meta charset=\"gbk\"><title>第一章</title>\r\n" +
                       Paragraphs("", "<br><br>") +
                       "\r\n<div><a href=\"/c/\">目录</a></div></body></html>",
                   kStory},
        LayoutCase{
            "tagsSpanningLines",
            PageMarkup(kTop + "<div\r\nid=\"content\">" + Paragraphs("", "<br\r\n/>") + "</div>"),
            kStory},
        // Script, hidden text, headings and a run of links inside the story element stay out;
        // its references are decoded once.
        LayoutCase{"noiseInsideTheStoryElement",
                   PageMarkup("<p class=\"top\">首页书架</p><article><h1>第一章</h1><p>" + kFirst +
                              "</p><script>var 广告 = 1;</script><p style=\"display:none\">"
                              "盗版必究</p><p>" +
                              kSecond +
                              "</p><p><a href=\"/a\">目录</a><a href=\"/b\">书架</a></p><p>" +
                              kThird + " &amp;lt;</p></article>"),
                   kStory + " &lt;"}),
    [](const auto& info) { return std::string(info.param.name); });

class PreprocessTest : public ChapterTextTest {
  protected:
    PreprocessTest() {
        // Both pages use the same layout, so only the preprocess setting decides how much of each
        // page is kept.
        serve("/c/1.html", GbkPage(Layout("甲", "乙丙"), NextPageLink("/c/1_2.html")));
        serve("/c/1_2.html", GbkPage(Layout("丁", "戊己")));
        listRows({"/c/1.html"});
    }

    // The script's closing divs end the text block early unless pre-processing joins it.
    static std::string Layout(const std::string& head, const std::string& tail) {
        return "<div id=\"t\">" + head + "<div><script></script></div></div>" + tail + "</div>";
    }
};

TEST_F(PreprocessTest, preprocessTicked_joinsTheBlockOfTheFirstPageOnly) {
    m_controls.setPreprocess(true);
    // With preprocess on, the first page gives 甲 乙丙, joined by a space, while the second page
    // still gives only 丁.
    EXPECT_EQ(extract(0), Gbk("甲 乙丙\r\n丁"));
}

TEST_F(PreprocessTest, preprocessUnticked_leavesThePagesAlone) {
    EXPECT_EQ(extract(0), Gbk("甲\r\n丁"));
}

TEST_F(ChapterTextTest, transcodeTicked_percentDecodesThePage) {
    // A block of %XX escapes holds no Han characters. Without transcoding, the result is empty
    // text, not nullopt.
    serve("/c/1.html", GbkPage(Block(PercentEncoded("甲乙"))));
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(0), Text{});
    // The same page, read again, is percent-decoded once the control is set.
    m_controls.setTranscode(true);
    EXPECT_EQ(extract(0), Gbk("甲乙"));
}

TEST_F(ChapterTextTest, transcodeBox_isReadAgainForEveryPage) {
    serve("/c/1.html", GbkPage(Block("甲"), NextPageLink("/c/1_2.html")));
    // The hook switches transcode on just before page 2 is answered, after page 1 was read with it
    // off.
    serve("/c/1_2.html", GbkPage(Block(PercentEncoded("乙"))),
          [this] { m_controls.setTranscode(true); });
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(0), Gbk("甲\r\n乙"));
}

// A page already fetched for this chapter is not fetched again, so a two-page loop ends after one
// request each.
TEST_F(ChapterTextTest, chainBackToAFetchedPage_ends) {
    serve("/c/1.html", GbkPage(Block("甲"), NextPageLink("/c/1_2.html")));
    serve("/c/1_2.html", GbkPage(Block("乙"), NextPageLink("/c/1.html")));
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(0), Gbk("甲\r\n乙"));
    EXPECT_EQ(requests("/c/1.html"), 1);
    EXPECT_EQ(requests("/c/1_2.html"), 1);
}

TEST_F(ChapterTextTest, endlessChain_stopsAtThePageLimit) {
    // 260 pages linked in a line, more than the limit. Exactly 200 are taken, and page 201 is
    // never requested.
    constexpr int kServed = 260;
    for (int page = 1; page <= kServed; ++page) {
        const std::string number = std::to_string(page);
        serve("/r/" + number + ".html",
              GbkPage(Block("第" + number + "页"),
                      NextPageLink("/r/" + std::to_string(page + 1) + ".html")));
    }
    listRows({"/r/1.html"});
    // Each page gives one line; value_or turns nullopt into an empty string before the split.
    const TextArray lines = SplitText(extract(0).value_or(""), "\r\n");
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines.back(), Gbk("第200页"));
    EXPECT_EQ(requests("/r/201.html"), 0);
}

// A 404 on the row's own page gives nullopt, unlike a row outside the list.
TEST_F(ChapterTextTest, unreachableFirstPage_givesNothing) {
    listRows({"/missing.html"});
    EXPECT_EQ(extract(0), std::nullopt);
}

// A chapter comes whole or not at all: the first page alone is never taken for the chapter.
TEST_F(ChapterTextTest, unreachableContinuation_givesNothing) {
    serve("/c/1.html", GbkPage(Block("甲"), NextPageLink("/c/missing.html")));
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(0), std::nullopt);
    // The missing page was asked for exactly once.
    EXPECT_EQ(requests("/c/missing.html"), 1);
}

// Rows 1 and -1 lie outside a one-row list: the result is empty text, not nullopt, and no page is
// requested.
TEST_F(ChapterTextTest, rowOutsideTheList_givesEmptyText) {
    listRows({"/c/1.html"});
    EXPECT_EQ(extract(1), Text{});
    EXPECT_EQ(extract(-1), Text{});
    EXPECT_EQ(requests("/c/1.html"), 0);
}

TEST_F(ChapterTextTest, filterRules_applyOnlyWhenEnabled) {
    serve("/c/1.html", GbkPage(Block("正文广告正文")));
    listRows({"/c/1.html"});
    // Rules are given in code page 936. The enabled flag is read again on every call, so the same
    // page gives two results.
    m_controls.setFilter(false, Gbk("广告"));
    EXPECT_EQ(extract(0), Gbk("正文广告正文"));
    m_controls.setFilter(true, Gbk("广告"));
    EXPECT_EQ(extract(0), Gbk("正文正文"));
}

TEST_F(ChapterTextTest, sixThreads_extractTheirOwnChapters) {
    // Six threads each extract their own two-page chapter at once, through the same state and
    // controls. Each result must be that row's title, 甲, then 乙, with nothing from another row.
    constexpr int kChapters = 6;
    std::vector<std::string> paths;
    for (int row = 0; row < kChapters; ++row) {
        const int chapter = testing::ChapterOfRow(row);
        const std::string base = "/c/" + std::to_string(chapter);
        const std::string title = ConvertGbkToUtf8(testing::ChapterTitle(chapter));
        // The title inside each block makes every row's text distinct, so a mixed-up result would
        // show.
        serve(base + ".html", GbkPage(Block(title + "甲"), NextPageLink(base + "_2.html")));
        serve(base + "_2.html", GbkPage(Block("乙")));
        paths.push_back(base + ".html");
    }
    listRows(paths);
    std::vector<std::optional<Text>> texts(kChapters);
    std::vector<std::thread> workers;
    for (int row = 0; row < kChapters; ++row) {
        // Each thread writes only its own slot of texts.
        workers.emplace_back([this, row, &texts] { texts[row] = extract(row); });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int row = 0; row < kChapters; ++row) {
        EXPECT_EQ(texts[row], testing::ChapterTitle(testing::ChapterOfRow(row)) + Gbk("甲\r\n乙"));
    }
}

} // namespace
} // namespace quill
