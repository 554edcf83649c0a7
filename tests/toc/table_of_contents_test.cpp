/*
 * Checks CollectTableOfContents from end to end against a local demo site. Each test serves
 * table-of-contents pages built by TocPage, collects them through Collect, and compares the book
 * title, site root, chapter titles and chapter URLs. TableOfContentsTest starts one DemoSite for
 * the whole suite. Pages one test adds stay served for later tests, so each test registers pages
 * under paths that no other test uses. Parameterised tables cover title trimming, site roots, and
 * whole demo books in both encodings. Single tests cover next-page cycles, the page limit, a
 * mislabelled UTF-8 page and an unreachable server.
 */
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/text_rules.h"
#include "tests/support/chapter_fixture.h"
#include "tests/support/local_server.h"
#include "tests/support/memory_controls.h"
#include "tests/support/toc_page.h"
#include "toc/table_of_contents.h"
#include "tools/demo_site/demo_site.h"

namespace quill {
namespace {

using demo::DemoSite;
using demo::Encoding;
using demo::SiteOptions;
using testing::TocLink;
using testing::TocPage;

// Parses `address` with the address box holding it, as the window does.
TableOfContents Collect(const Text& address) {
    testing::MemoryControls controls;
    controls.setAddress(address);
    // The controls live only for this call, and the table of contents comes back by value.
    return CollectTableOfContents(address, controls);
}

// Three chapter links under `prefix`, numbered from `first`, of one length.
std::vector<TocLink> ChapterLinks(const std::string& prefix, int first) {
    std::vector<TocLink> links;
    // The loop covers first, first+1 and first+2, and adding 100000 keeps every name six digits
    // long. For first=1 the names are 100001.html to 100003.html, and for first=3015 they are
    // 103015.html to 103017.html.
    for (int number = first; number < first + 3; ++number) {
        links.push_back(
            {prefix + std::to_string(100000 + number) + ".html", testing::ChapterTitle(number)});
    }
    return links;
}

// One site for the fixture pages; each test adds pages under paths of its own.
class TableOfContentsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The suite-wide site uses default options. DemoBookTest builds its own site instead,
        // because it needs a particular book and encoding.
        s_site = std::make_unique<DemoSite>(SiteOptions{});
        // The site must be listening before any test adds pages or builds addresses with url().
        ASSERT_TRUE(s_site->start());
    }
    // Ends the shared site after the last test of the suite.
    static void TearDownTestSuite() { s_site.reset(); }

    static std::string url(const std::string& path) { return s_site->url(path); }
    static void addPage(const std::string& path, const Text& body) { s_site->addPage(path, body); }

    // Shared by this fixture and its parameterised subclasses, so a page added in one test is
    // still served in the next.
    static std::unique_ptr<DemoSite> s_site;
};
std::unique_ptr<DemoSite> TableOfContentsTest::s_site;

// The name also forms the page path under /title/, so each case's name must be unique and fit in a
// URL path.
struct TitleCase {
    const char* name;
    const char* title; // the title element's content, UTF-8
    // UTF-8, compared with bookTitle only after bookTitle is converted back from code page 936.
    const char* expected;
};

// Lets gtest print a case by its name in failure messages instead of the raw title bytes.
std::ostream& operator<<(std::ostream& out, const TitleCase& title) {
    return out << title.name;
}

class BookTitleTest : public TableOfContentsTest,
                      public ::testing::WithParamInterface<TitleCase> {};

TEST_P(BookTitleTest, pageTitle_givesTheLeadingRunWithoutTitleWords) {
    // Each case gets its own page on the shared site, so cases cannot overwrite one another.
    const std::string path = std::string("/title/") + GetParam().name + "/";
    addPage(path, TocPage(GetParam().title, ChapterLinks("/t/", 1)));
    // bookTitle comes back in code page 936, so it is converted to UTF-8 before being compared
    // with the expectation.
    EXPECT_EQ(ConvertGbkToUtf8(Collect(url(path)).bookTitle), GetParam().expected);
}

// In RunStopsAtUnderscore the run ends at the underscore, so nothing after it counts.
// EveryWordEverywhere keeps only its two 书 characters, which shows the title words between them
// are dropped wherever they stand. LeadingBracket keeps its 【】, while BookMarksAndSiteParts loses
// its 《》 and everything after the first underscore.
INSTANTIATE_TEST_SUITE_P(
    Titles, BookTitleTest,
    ::testing::Values(TitleCase{"RunStopsAtUnderscore", "天下最新章节_天下无弹窗", "天下"},
                      TitleCase{"LongerWordFirst", "某书免费在线阅读", "某书"},
                      TitleCase{"EveryWordEverywhere", "书章节目录书手机阅读章节列表", "书书"},
                      TitleCase{"LettersDigitsHyphens", "Ab-12书名 第一卷", "Ab-12书名"},
                      TitleCase{"LeadingSpace", " 某书最新章节", "某书"},
                      TitleCase{"LeadingBracket", "【某书】", "【某书】"},
                      TitleCase{"BookMarksAndSiteParts", "《某书》_某人著_玄幻_某站", "某书"}),
    [](const auto& info) { return std::string(info.param.name); });

// The CR LF ends the title, so the second line, 最新章节, never reaches the result.
TEST_F(TableOfContentsTest, titleOverTwoLines_givesItsFirstLine) {
    addPage("/title/two-lines/", TocPage("某书\r\n最新章节", ChapterLinks("/t/", 1)));
    EXPECT_EQ(ConvertGbkToUtf8(Collect(url("/title/two-lines/")).bookTitle), "某书");
}

TEST_F(TableOfContentsTest, emptyTitle_givesTheFirstHeading) {
    // With an empty title the first h1 supplies the book title. The heading text is inserted as
    // code page 936 bytes, like the rest of the fixture page.
    Text page = TocPage("", ChapterLinks("/h1/c/", 1));
    // This relies on the fixture page containing a literal <body> tag to anchor the heading.
    page = ReplaceText(page, "<body>", "<body><h1>" + Gbk("某书") + "</h1>");
    addPage("/title/heading/", page);
    EXPECT_EQ(ConvertGbkToUtf8(Collect(url("/title/heading/")).bookTitle), "某书");
}

struct SiteRootCase {
    const char* name;
    std::string scheme;
    std::string path; // what follows host and port
    // When this is false, siteRoot is expected to be the empty string.
    bool rooted;      // whether a site root exists
};

std::ostream& operator<<(std::ostream& out, const SiteRootCase& root) {
    return out << root.name;
}

class SiteRootTest : public TableOfContentsTest,
                     public ::testing::WithParamInterface<SiteRootCase> {};

TEST_P(SiteRootTest, address_givesSchemeAndHostUpToTheFirstSlash) {
    // The shared site's port, so the http cases reach a live server.
    const std::string host = "127.0.0.1:" + std::to_string(s_site->port());
    const std::string address = GetParam().scheme + "://" + host + GetParam().path;
    const std::string expected = GetParam().rooted ? GetParam().scheme + "://" + host : "";
    EXPECT_EQ(Collect(address).siteRoot, expected);
}

// The https address reaches a plain HTTP server: the page is empty, the site root is not.
INSTANTIATE_TEST_SUITE_P(Roots, SiteRootTest,
                         ::testing::Values(SiteRootCase{"Directory", "http", "/book/1/", true},
                                           SiteRootCase{"FileName", "http", "/book/1/index.html",
                                                        true},
                                           SiteRootCase{"HostOnly", "http", "", false},
                                           SiteRootCase{"Https", "https", "/book/1/", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// For example, 30 chapters listed 10 per page span three table-of-contents pages.
struct BookCase {
    const char* name;
    int chapters;
    int tocPageSize;
    Encoding encoding;
};

std::ostream& operator<<(std::ostream& out, const BookCase& book) {
    return out << book.name;
}

// This does not use the shared fixture: every case starts a DemoSite with its own book and
// encoding.
class DemoBookTest : public ::testing::TestWithParam<BookCase> {};

// Every page's chapters in page order, without navigation links, the latest-chapters block or
// page links, and titles in code page 936 whatever the site's encoding.
TEST_P(DemoBookTest, demoSite_listsEveryChapterInOrder) {
    SiteOptions options;
    options.book = {GetParam().chapters, GetParam().tocPageSize};
    options.encoding = GetParam().encoding;
    DemoSite site(options);
    ASSERT_TRUE(site.start());
    const TableOfContents toc = Collect(site.tocAddress());
    // Compared without conversion, so book().title() must also be in code page 936.
    EXPECT_EQ(toc.bookTitle, site.book().title());
    // The expected root is the site's address with an empty path.
    EXPECT_EQ(toc.siteRoot, site.url(""));
    EXPECT_EQ(toc.titles, site.book().chapterTitles());
    const std::vector<std::string> addresses = site.chapterAddresses();
    // The site's std::string addresses are copied into a TextArray so they compare like for like
    // with toc.urls.
    EXPECT_EQ(toc.urls, TextArray(addresses.begin(), addresses.end()));
}

// LatestOnLaterPages has 25 chapters at 10 per page, which gives pages of 10, 10 and 5. OnePage
// fits all 7 chapters on a single page.
INSTANTIATE_TEST_SUITE_P(Books, DemoBookTest,
                         ::testing::Values(BookCase{"ThreePages", 30, 10, Encoding::Gbk},
                                           BookCase{"LatestOnLaterPages", 25, 10, Encoding::Gbk},
                                           BookCase{"OnePage", 7, 50, Encoding::Gbk},
                                           BookCase{"Utf8ThreePages", 30, 10, Encoding::Utf8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Page 1 links on to page 2, and page 2 links back to page 1. Chapters 1–3 and 4–6 are each read
// once, so 6 URLs ending at 100006.html show the collector stopped instead of reading page 1
// again.
TEST_F(TableOfContentsTest, nextPageCycle_endsAfterEachPageOnce) {
    addPage("/cycle/1/", TocPage("环书", ChapterLinks("/cycle/c/", 1), "/cycle/2/"));
    addPage("/cycle/2/", TocPage("环书", ChapterLinks("/cycle/c/", 4), "/cycle/1/"));
    const TableOfContents toc = Collect(url("/cycle/1/"));
    EXPECT_EQ(toc.urls.size(), 6u);
    EXPECT_EQ(toc.urls.back(), url("/cycle/c/100006.html"));
}

TEST_F(TableOfContentsTest, lastPageLinkingToItself_ends) {
    // A next link pointing at the page's own address still gives 3 URLs, not 6.
    addPage("/self/", TocPage("自书", ChapterLinks("/self/c/", 1), "/self/"));
    EXPECT_EQ(Collect(url("/self/")).urls.size(), 3u);
}

// A chain of ever new pages stops at the page limit.
TEST_F(TableOfContentsTest, endlessChainOfNewPages_stopsAtThePageLimit) {
    // Page n lists chapters 3n to 3n+2, so no two pages share a URL. 3000 URLs therefore means
    // exactly 1000 of the 1005 pages were read.
    constexpr int kPages = 1005;
    for (int page = 1; page <= kPages; ++page) {
        // The next link on the last page points to a page that is never added.
        const std::string next = "/endless/" + std::to_string(page + 1) + "/";
        addPage("/endless/" + std::to_string(page) + "/",
                TocPage("长书", ChapterLinks("/endless/c/", page * 3), next));
    }
    EXPECT_EQ(Collect(url("/endless/1/")).urls.size(), 3000u);
}

// Its bytes are UTF-8 although it declares gbk: it is read as UTF-8.
TEST_F(TableOfContentsTest, utf8PageDeclaringGbk_keepsItsTitles) {
    const std::vector<TocLink> links = ChapterLinks("/utf8/c/", 1);
    // The page keeps its gbk declaration, but every byte is converted to UTF-8.
    addPage("/utf8/", ConvertGbkToUtf8(TocPage("码书", links)));
    const TableOfContents toc = Collect(url("/utf8/"));
    // The expectation is converted with Gbk, so the title, once read as UTF-8, came back in code
    // page 936.
    EXPECT_EQ(toc.bookTitle, Gbk("码书"));
    ASSERT_EQ(toc.titles.size(), links.size());
    EXPECT_EQ(toc.titles.front(), links.front().title);
}

TEST(CollectTableOfContents, unreachableAddress_givesNoChapters) {
    // Starting and then stopping a server gives an address with nothing listening on its port when
    // the fetch runs.
    testing::LocalServer closed;
    closed.start();
    const std::string address = closed.url("/book/1/");
    closed.stop();
    const TableOfContents toc = Collect(address);
    EXPECT_EQ(toc.bookTitle, "");
    EXPECT_TRUE(toc.titles.empty());
    EXPECT_TRUE(toc.urls.empty());
    // The root is still taken from the address alone, so it is filled in even though the fetch
    // failed.
    EXPECT_EQ(toc.siteRoot, closed.url(""));
}

} // namespace
} // namespace quill
