#include <QTest>

#include "app/qt_text.h"
#include "core/codepage.h"
#include "e2e_test.h"

namespace quill::testing {
namespace {

constexpr int kBatchTimeoutMs = 120000;
constexpr int kMaxWorkers = 6;

// Of every page, about a third fails its first request, each way a busy site fails in turn;
// more than three requests at once get a 429.
demo::SiteOptions BusySite(demo::Encoding encoding) {
    demo::SiteOptions options = BookSite(encoding);
    options.faults.failFirstRequestPercent = 35;
    options.faults.faults = {demo::Fault::BusyPage, demo::Fault::ClosedConnection,
                             demo::Fault::EmptyServerError, demo::Fault::TooFast};
    options.faults.maxRequestsAtOnce = 3;
    return options;
}

} // namespace

void EndToEndTest::busySite_givesEveryChapterAndTheWholeBook_data() {
    QTest::addColumn<int>("encoding");
    QTest::newRow("gbk") << static_cast<int>(demo::Encoding::Gbk);
    QTest::newRow("utf8") << static_cast<int>(demo::Encoding::Utf8);
}

// The viewer meets the failures on one site, the batch on a fresh one; neither ever shows an
// error page or a cut chapter.
void EndToEndTest::busySite_givesEveryChapterAndTheWholeBook() {
    QFETCH(int, encoding);
    const demo::SiteOptions options = BusySite(static_cast<demo::Encoding>(encoding));

    QVERIFY(startSite(options));
    parse(site().tocAddress());
    expectBookListed(site().book());
    for (int row = 0; row < rowCount(); ++row) {
        openRow(row);
        const QString difference = FirstDifference(shownChapter(), expectedViewerText(row));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("row %1: ").arg(row) + difference));
    }
    QCOMPARE_GT(site().counts().failedOnPurpose, 0);

    QVERIFY(startSite(options));
    parse(site().tocAddress());
    expectBookListed(site().book());
    watchBatch();
    f().clickButton("按钮4");

    QTRY_VERIFY_WITH_TIMEOUT(m_messages.count(QStringLiteral("标题"), closingMessage()) == 1,
                             kBatchTimeoutMs);
    const QString difference =
        FirstDifference(bookFile(), expectedBookFile(RowsExcept(rowCount(), {})));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    for (int row = 0; row < rowCount(); ++row) {
        QCOMPARE(cell(row, kStatusColumn), Gbk("下载完成"));
    }
    QCOMPARE(caption("标签1"),
             ToQString(site().book().title()) +
                 QStringLiteral("--已完成%1/%1").arg(site().book().chapterCount()));
    QTRY_VERIFY_WITH_TIMEOUT(batchCommandsEnabled(), kBatchTimeoutMs);
    QCOMPARE_LE(m_samples.mostWorkers, kMaxWorkers);
    QCOMPARE_GT(site().counts().failedOnPurpose, 0);
}

} // namespace quill::testing
