/*
 * Tests the table-of-contents parse against four sites. The demo site is tried in both encodings
 * and several page layouts. CycleSite is a three-page table whose "下一页" loops back to the first
 * page. The other two are an address where nothing answers, and a table whose second page is
 * missing. Each test checks the listed rows and the captions, and some also check the timer, the
 * message boxes or the requests each page got.
 */
#include <map>
#include <mutex>

#include <QTest>

#include "app/qt_text.h"
#include "core/codepage.h"
#include "e2e_test.h"
#include "tests/support/chapter_fixture.h"
#include "tests/support/free_port.h"
#include "tests/support/local_server.h"
#include "tests/support/toc_page.h"

namespace quill::testing {
namespace {

constexpr int kCyclePages = 3;
// Three pages of four links make twelve rows.
constexpr int kChaptersPerCyclePage = 4;
// Far more requests than the chain needs; past it the pages stop answering, so a chain that
// never ends fails the test instead of holding it.
constexpr int kCycleRequestBound = 30;

std::string CyclePagePath(int page) {
    return "/toc/" + std::to_string(page) + "/";
}

std::string CyclePage(int page) {
    std::vector<TocLink> links;
    for (int i = 1; i <= kChaptersPerCyclePage; ++i) {
        // Chapters are numbered across pages: page 2, link 1 is chapter 5, at "/c/1005.html".
        const int chapter = (page - 1) * kChaptersPerCyclePage + i;
        links.push_back({"/c/" + std::to_string(1000 + chapter) + ".html", ChapterTitle(chapter)});
    }
    // The next page is page % 3 + 1: 1 leads to 2, 2 to 3, and 3 back to 1.
    return TocPage("环形目录最新章节", links, CyclePagePath(page % kCyclePages + 1));
}

// A table of contents whose last page links "下一页" back to the first; it counts the requests
// each page gets.
class CycleSite final {
  public:
    CycleSite() {
        for (int page = 1; page <= kCyclePages; ++page) {
            // There is one handler per page, each capturing its own page number.
            m_server.server().Get(CyclePagePath(page), [this, page](const httplib::Request&,
                                                                    httplib::Response& response) {
                // Once all pages together have had more than 30 requests, the page is answered
                // with no content.
                if (countRequest(page) <= kCycleRequestBound) {
                    response.set_content(CyclePage(page), "text/html; charset=gbk");
                }
            });
        }
        // The server is started only after every handler is registered.
        m_server.start();
    }

    std::string address() const { return m_server.url(CyclePagePath(1)); }
    int requests(int page) {
        // The lock is needed because handlers count on the server's threads while the test reads.
        std::lock_guard lock(m_mutex);
        return m_requests[page];
    }

  private:
    // The requests of all pages so far, this one included.
    int countRequest(int page) {
        std::lock_guard lock(m_mutex);
        // The bound is checked against this running total across all pages, not against one page's
        // count.
        ++m_total;
        ++m_requests[page];
        return m_total;
    }

    std::mutex m_mutex;
    std::map<int, int> m_requests;
    int m_total = 0;
    // Last, so that it stops before what its handlers touch goes.
    LocalServer m_server;
};

} // namespace

void EndToEndTest::parse_listsEveryChapterOfTheSite_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("chapters");
    QTest::addColumn<int>("pageSize");
    const auto gbk = static_cast<int>(demo::Encoding::Gbk);
    const auto utf8 = static_cast<int>(demo::Encoding::Utf8);
    // 30 chapters at 50 a page fit on one page; 120 at 50 give three pages with 20 on the last.
    QTest::newRow("gbkOnePage") << gbk << 30 << 50;
    QTest::newRow("gbkThreePages") << gbk << 120 << 50;
    // 23 chapters at 6 a page give pages of 6, 6, 6 and 5.
    QTest::newRow("gbkFourPagesShortLast") << gbk << 23 << 6;
    QTest::newRow("utf8ThreePages") << utf8 << 120 << 50;
}

void EndToEndTest::parse_listsEveryChapterOfTheSite() {
    QFETCH(int, encoding);
    QFETCH(int, chapters);
    QFETCH(int, pageSize);
    demo::SiteOptions options;
    options.encoding = static_cast<demo::Encoding>(encoding);
    options.book.chapters = chapters;
    options.book.tocPageSize = pageSize;
    QVERIFY(startSite(options));

    parse(site().tocAddress());

    expectBookListed(site().book());
    // Stopping here keeps a wrong list from piling up more failures.
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(caption("标签1"),
             ToQString(site().book().title()) + QStringLiteral("--章节列表获取完毕！"));
    QCOMPARE(caption("按钮1"), QStringLiteral("目录解析"));
    QVERIFY(timer()->isActive());
    QCOMPARE(timer()->interval(), 300);
    // A complete parse shows no message box.
    QCOMPARE(m_messages.total(), 0);
}

void EndToEndTest::nextPageCycle_endsWithEachChapterOnce() {
    CycleSite cycle;

    parse(cycle.address());

    // Twelve rows, even though the chain loops back, so no chapter is listed twice.
    QCOMPARE(rowCount(), kCyclePages * kChaptersPerCyclePage);
    for (int row = 0; row < rowCount(); ++row) {
        QCOMPARE(cell(row, kTitleColumn), ChapterTitle(ChapterOfRow(row)));
    }
    for (int page = 1; page <= kCyclePages; ++page) {
        // Each page is read once: the parse stops at the link back to page 1 instead of fetching
        // it again.
        QCOMPARE(cycle.requests(page), 1);
    }
    // The caption's title is the heading "环形目录最新章节" without its "最新章节" ending.
    QCOMPARE(caption("标签1"), QStringLiteral("环形目录--章节列表获取完毕！"));
    QCOMPARE(caption("按钮1"), QStringLiteral("目录解析"));
}

void EndToEndTest::unreachableAddress_emptiesTheListWithoutMessage() {
    QVERIFY(startSite(BookSite(demo::Encoding::Gbk)));
    parse(site().tocAddress());
    QCOMPARE(rowCount(), site().book().chapterCount());

    // Nothing serves the free port, so the very first page fails.
    parse("http://127.0.0.1:" + std::to_string(FreePort()) + "/book/1/");

    QCOMPARE(rowCount(), 0);
    // The previous book's addresses and title are cleared along with its rows.
    QVERIFY(f().state().ChapterUrls.empty());
    QCOMPARE(f().state().BookTitle, Text());
    // The title is empty, so the caption starts with "--".
    QCOMPARE(caption("标签1"), QStringLiteral("--章节列表不完整，第1页读取失败！"));
    QCOMPARE(caption("按钮1"), QStringLiteral("目录解析"));
    QVERIFY(timer()->isActive());
    QCOMPARE(m_messages.total(), 0);
}

// The second page is lost; the rows of the first stay, and the caption says the list is cut.
void EndToEndTest::unreadableNextPage_leavesTheListIncomplete() {
    QVERIFY(startSite(BookSite(demo::Encoding::Gbk)));
    std::vector<TocLink> links;
    for (int chapter = 1; chapter <= 5; ++chapter) {
        links.push_back({"/c/" + std::to_string(1000 + chapter) + ".html", ChapterTitle(chapter)});
    }
    // Only page 1 is added, and it links to "/toc/2/", which the site does not have.
    site().addPage("/toc/1/", TocPage("残缺之书最新章节", links, "/toc/2/"));

    parse(site().url("/toc/1/"));

    QCOMPARE(rowCount(), 5);
    for (int row = 0; row < rowCount(); ++row) {
        QCOMPARE(cell(row, kTitleColumn), ChapterTitle(ChapterOfRow(row)));
    }
    QCOMPARE(caption("标签1"), QStringLiteral("残缺之书--章节列表不完整，第2页读取失败！"));
    QCOMPARE(caption("按钮1"), QStringLiteral("目录解析"));
    // The lost page is asked for once and not retried.
    QCOMPARE(site().requestsFor("/toc/2/"), 1);
}

} // namespace quill::testing
