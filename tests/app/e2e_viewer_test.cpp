/*
 * End-to-end checks of the chapter viewer. Each test serves a book, either through startSite or
 * its own LocalServer, and parses the table of contents through the window. It then opens a row
 * and compares the shown text, the 标签2 caption, the list selection and f().state() with what the
 * served pages should give. The helpers build the expected captions and the one-line message shown
 * when a chapter page cannot be read, so the failure tests can compare whole strings. Within each
 * test the server is started and the table parsed before any row is opened.
 */
#include <QTest>

#include "app/edit_boxes.h"
#include "app/qt_text.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "e2e_test.h"
#include "tests/support/chapter_fixture.h"
#include "tests/support/continuation_links.h"
#include "tests/support/free_port.h"
#include "tests/support/local_server.h"
#include "tests/support/toc_page.h"

namespace quill::testing {
namespace {

constexpr int kDeadChapters = 4;

// A table of contents whose chapters live on a port nobody listens on.
std::string DeadChaptersPage() {
    // Every chapter address is on this one host, with paths numbered 1000 plus the chapter (1001
    // to 1004), so fetching any row goes to the same port.
    const std::string host = "http://127.0.0.1:" + std::to_string(FreePort());
    std::vector<TocLink> links;
    for (int chapter = 1; chapter <= kDeadChapters; ++chapter) {
        links.push_back(
            {host + "/c/" + std::to_string(1000 + chapter) + ".html", ChapterTitle(chapter)});
    }
    return TocPage("断链之书最新章节", links, "");
}

// The 标签2 caption after a chapter loads or fails is the chapter title followed by a fixed suffix,
// built here so the tests can compare it exactly.
QString LoadedCaption(const Text& title) {
    return ToQString(title) + QStringLiteral("--加载完毕！");
}

QString FailedCaption(const Text& title) {
    return ToQString(title) + QStringLiteral("--加载失败！");
}

// Expected viewer text when a page cannot be read. page is 1 when the chapter's own address failed
// and 2 for its first continuation page, and address is the exact URL that failed.
Text UnreadPageLine(int page, const std::string& address) {
    return Gbk("本章第") + std::to_string(page) + Gbk("页读取失败（") + address +
           Gbk("），“上一章”“下一章”仍可使用。");
}

std::string ChapterPath(int chapter) {
    return "/c/" + std::to_string(chapter) + ".html";
}

} // namespace

// The encoding travels as an int because the column is declared int, and it is cast back before
// startSite. Rows cover the first and last row, rows whose names say their chapters have two and
// three parts, and one UTF-8 book.
void EndToEndTest::doubleClick_showsTheChapterWithItsTitle_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("row");
    const auto gbk = static_cast<int>(demo::Encoding::Gbk);
    QTest::newRow("firstRow") << gbk << 0;
    QTest::newRow("twoParts") << gbk << 1;
    QTest::newRow("threeParts") << gbk << 4;
    QTest::newRow("lastRow") << gbk << 11;
    QTest::newRow("utf8ThreeParts") << static_cast<int>(demo::Encoding::Utf8) << 4;
}

void EndToEndTest::doubleClick_showsTheChapterWithItsTitle() {
    QFETCH(int, encoding);
    QFETCH(int, row);
    QVERIFY(startSite(BookSite(static_cast<demo::Encoding>(encoding))));
    parse(site().tocAddress());
    // Fails early if parsing did not give one row per chapter, before a row index is used.
    QCOMPARE(rowCount(), site().book().chapterCount());

    openRow(row);

    // FirstDifference returns an empty string when the texts match, and otherwise a description
    // that QVERIFY2 prints.
    const QString difference = FirstDifference(shownChapter(), expectedViewerText(row));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(caption("标签2"), LoadedCaption(site().book().chapterTitles()[row]));
    QCOMPARE(caption("标签1"), QStringLiteral("章节列表"));
    QCOMPARE(f().state().CurrentChapter, row);
}

void EndToEndTest::nextBeforeAnyChapter_opensTheSecondRow() {
    QVERIFY(startSite(BookSite(demo::Encoding::Gbk)));
    parse(site().tocAddress());

    // No chapter has been opened yet, and 按钮3 must still select and load row 1, not row 0.
    f().clickButton("按钮3");

    QCOMPARE(f().list()->selectedRow(), 1);
    QCOMPARE(f().state().CurrentChapter, 1);
    QCOMPARE(caption("标签2"), LoadedCaption(site().book().chapterTitles()[1]));
    const QString difference = FirstDifference(shownChapter(), expectedViewerText(1));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The shown text is emptied by a double-click first, so a command that reloaded the same
// chapter would show.
void EndToEndTest::previousOnFirstAndNextOnLast_changeNothing() {
    QVERIFY(startSite(BookSite(demo::Encoding::Gbk)));
    parse(site().tocAddress());
    auto* shown = f().find<ClearingTextEdit>("编辑框2");
    const int last = rowCount() - 1;
    const struct {
        int row;
        const char* button;
    } edges[] = {{0, "按钮2"}, {last, "按钮3"}};

    for (const auto& edge : edges) {
        openRow(edge.row);
        const QString loaded = caption("标签2");
        QCOMPARE(loaded, LoadedCaption(site().book().chapterTitles()[edge.row]));
        // The double-click goes to the viewport because that widget receives a plain-text box's
        // mouse events.
        QTest::mouseDClick(shown->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(shownChapter(), Text());

        // After the press, the caption, the selected row and CurrentChapter must also be as
        // openRow left them.
        f().clickButton(edge.button);

        QCOMPARE(shownChapter(), Text());
        QCOMPARE(caption("标签2"), loaded);
        QCOMPARE(f().list()->selectedRow(), edge.row);
        QCOMPARE(f().state().CurrentChapter, edge.row);
    }
}

void EndToEndTest::unreachableChapter_saysItsFirstPageFailed() {
    // page is declared before toc, so it outlives the server whose handler reads it by reference.
    const std::string page = DeadChaptersPage();
    LocalServer toc;
    toc.server().Get("/dead/", [&page](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html; charset=gbk");
    });
    toc.start();
    parse(toc.url("/dead/"));
    QCOMPARE(rowCount(), kDeadChapters);

    openRow(2);

    // The expected address is read back from the parsed state, so the check does not depend on how
    // the URL was written in the table. Page 1 means the chapter's own address already failed.
    QCOMPARE(shownChapter(), UnreadPageLine(1, f().state().ChapterUrls[2]));
    QCOMPARE(caption("标签2"), FailedCaption(ChapterTitle(ChapterOfRow(2))));
    // No message is recorded in m_messages; the failure shows only in the viewer and the caption.
    QCOMPARE(m_messages.total(), 0);
}

// Chapter 2 leads on to a page the site does not have; chapters 1 and 3 are whole.
void EndToEndTest::continuationPageNotFound_saysWhichPageFailedAndNextStillWorks() {
    const Text toc = TocPage("续页之书最新章节", {{ChapterPath(1), ChapterTitle(1)},
                                                  {ChapterPath(2), ChapterTitle(2)},
                                                  {ChapterPath(3), ChapterTitle(3)}});
    LocalServer server;
    // Each handler copies its page because the server keeps the handler after serve returns; only
    // server itself is captured by reference.
    const auto serve = [&server](const std::string& path, const std::string& page) {
        server.server().Get(path, [page](const httplib::Request&, httplib::Response& response) {
            response.set_content(page, "text/html; charset=gbk");
        });
    };
    serve("/book/", toc);
    serve(ChapterPath(1), ChapterPage(ChapterBody(1)));
    // Only chapter 2 carries a next-page link, and /c/2_2.html is never registered.
    serve(ChapterPath(2), ChapterPage(ChapterBody(2), NextPageLink("/c/2_2.html")));
    serve(ChapterPath(3), ChapterPage(ChapterBody(3)));
    server.start();
    parse(server.url("/book/"));
    QCOMPARE(rowCount(), 3);

    openRow(1);

    QCOMPARE(caption("标签2"), FailedCaption(ChapterTitle(2)));
    // Page 2 is the missing continuation, reported with the absolute address that server.url
    // gives.
    QCOMPARE(shownChapter(), UnreadPageLine(2, server.url("/c/2_2.html")));
    // A failed view leaves the row's download status at its waiting value.
    QCOMPARE(cell(1, kStatusColumn), Gbk("待下载"));

    // After the failure, 按钮3 still moves on from row 1 to chapter 3.
    f().clickButton("按钮3");

    QCOMPARE(caption("标签2"), LoadedCaption(ChapterTitle(3)));
    QVERIFY(ContainsText(shownChapter(), ChapterBody(3)));
}

} // namespace quill::testing
