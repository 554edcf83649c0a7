/*
 * Checks that stored chapters outlive a restart. A 40-chapter book is downloaded into a temporary
 * directory, and the window fixture is destroyed. A site grown to 43 chapters is then started on
 * the same port, under a new fixture over the same directory. The test checks that old rows come
 * back done, and that the second batch asks only for table-of-contents pages and the new chapters'
 * pages.
 */
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "core/codepage.h"
#include "e2e_test.h"
#include "tools/demo_site/demo_book.h"

namespace quill::testing {
namespace {

constexpr int kBatchTimeoutMs = 60000;
constexpr int kChapters = 40;
constexpr int kNewChapters = 3;

demo::SiteOptions GrowingSite(int chapters) {
    demo::SiteOptions options = BookSite(demo::Encoding::Gbk);
    options.book.chapters = chapters;
    // Ten links a page gives the table of contents several pages, so the request count below
    // includes more than one page.
    options.book.tocPageSize = 10;
    return options;
}

} // namespace

// A book downloaded, the program closed and started again over the same output directory, the
// site grown by three chapters meanwhile: the second "下载" asks the site for the table of
// contents and the new chapters only.
void EndToEndTest::grownBook_afterARestart_fetchesOnlyTheNewChapters() {
    QTemporaryDir run;
    QVERIFY(startSite(GrowingSite(kChapters)));
    // The port is kept so that the chapter addresses stored by the first run still point at the
    // grown site.
    const int port = site().port();
    m_fixture = std::make_unique<WindowFixture>(run.path());
    parse(site().tocAddress());
    QCOMPARE(rowCount(), kChapters);
    f().clickButton("按钮4");
    QTRY_VERIFY_WITH_TIMEOUT(m_messages.count(QStringLiteral("标题"), closingMessage()) == 1,
                             kBatchTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(batchCommandsEnabled(), kBatchTimeoutMs);
    // The modal message must be gone before the fixture is destroyed.
    QTRY_VERIFY_WITH_TIMEOUT(!f().window().findChild<QMessageBox*>(), kBatchTimeoutMs);

    m_fixture.reset();
    // The site is built directly rather than through startSite because it has to listen on the old
    // port.
    m_site = std::make_unique<demo::DemoSite>(GrowingSite(kChapters + kNewChapters));
    QVERIFY(m_site->start(port));
    m_fixture = std::make_unique<WindowFixture>(run.path());
    QVERIFY(f().isActive());
    parse(site().tocAddress());
    QCOMPARE(rowCount(), kChapters + kNewChapters);
    for (int row = 0; row < rowCount(); ++row) {
        // The first 40 rows are restored as done from the stored chapters, without any download in
        // this run.
        QCOMPARE(cell(row, kStatusColumn), Gbk(row < kChapters ? "下载完成" : "待下载"));
    }
    f().clickButton("按钮4");
    QTRY_VERIFY_WITH_TIMEOUT(m_messages.count(QStringLiteral("标题"), closingMessage()) == 2,
                             kBatchTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(batchCommandsEnabled(), kBatchTimeoutMs);

    const QString difference =
        FirstDifference(bookFile(), expectedBookFile(RowsExcept(rowCount(), {})));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    int newPages = 0;
    for (int chapter = kChapters; chapter < kChapters + kNewChapters; ++chapter) {
        for (int part = 0; part < site().book().partCount(chapter); ++part) {
            // Each page of a new chapter is fetched exactly once, with no retries.
            QCOMPARE(site().requestsFor(demo::ChapterPath(chapter, part)), 1);
            ++newPages;
        }
    }
    // The count covers only the fresh site, so any request for an old chapter would push it above
    // table-of-contents pages plus new pages.
    QCOMPARE(site().counts().requests, site().book().tocPageCount() + newPages);
}

} // namespace quill::testing
