/*
 * Drives the main window through real clicks and key presses against a local HTTP server. The
 * server serves an 8-chapter GBK book whose table of contents spans two pages. The server and its
 * routes are set up once for the whole test case, while each test function gets a fresh
 * WindowFixture. A gate lets one chapter's response wait on the server thread until the window
 * thread releases it, so tests can observe the window during a fetch. The tests cover parsing,
 * refused addresses, the chapter viewer, previous and next, selection without scrolling, double
 * clicks and downloading.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "app/chapter_list.h"
#include "app/edit_boxes.h"
#include "app/qt_text.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "tests/support/chapter_fixture.h"
#include "tests/support/gate.h"
#include "tests/support/local_server.h"
#include "tests/support/read_file.h"
#include "tests/support/toc_page.h"
#include "web/init_web.h"
#include "window_fixture.h"

namespace quill {
namespace {

using testing::ChapterBody;
using testing::ChapterPage;
using testing::TocLink;
using testing::TocPage;

// Content type for every page, telling the client that the bodies are GBK.
const char kGbkHtml[] = "text/html; charset=gbk";

// Chapter 3 gives "1003", so its page path is /b/1/1003.html. The chapter route captures "03" from
// that path and stoi turns it into 3.
std::string ChapterNumber(int chapter) {
    return DecimalText(1000 + chapter);
}

// Chapters 1 to 8, titled in Han numerals as many sites write them.
const char* const kChapterNames[] = {"第一章", "第二章", "第三章", "第四章",
                                     "第五章", "第六章", "第七章", "第八章"};

// A table-of-contents page of the book listing chapters first..last, and its "下一页" link
// when `next` is set.
std::string BookTocPage(int first, int last, const std::string& next) {
    std::vector<TocLink> links;
    for (int chapter = first; chapter <= last; ++chapter) {
        links.push_back(
            {"/b/1/" + ChapterNumber(chapter) + ".html", Gbk(kChapterNames[chapter - 1])});
    }
    return TocPage("测试书最新章节_小站", links, next);
}

} // namespace

class WiringTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testing::LocalServer> m_server;
    std::unique_ptr<testing::WindowFixture> m_fixture;
    // The held chapter's answer waits at the gate until the window thread opens it, so a test
    // can see what the window does while a fetch runs. 0: none is held.
    std::atomic<int> m_heldChapter{0};
    testing::Gate m_gate{std::chrono::seconds(20)};

    // The gate closes before the number is published, so a request for that chapter that arrives
    // afterwards finds the gate already shut.
    void holdChapter(int chapter) {
        m_gate.close();
        m_heldChapter = chapter;
    }
    // The number is cleared first, so later requests pass straight through, and opening the gate
    // frees any request already waiting.
    void releaseChapter() {
        m_heldChapter = 0;
        m_gate.open();
    }

    testing::WindowFixture& f() { return *m_fixture; }
    // Reads a label when one has that name, and otherwise a push button.
    QString text(const char* name) {
        if (auto* label = f().find<QLabel>(name)) {
            return label->text();
        }
        return f().find<QPushButton>(name)->text();
    }
    QTimer* timer() { return f().window().findChild<QTimer*>(QStringLiteral("时钟1")); }

    void serveBook() {
        httplib::Server& server = m_server->server();
        // The first page lists chapters 1 to 4 and links to the second page, which lists 5 to 8
        // and has no further link.
        server.Get("/b/1/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(BookTocPage(1, 4, "/b/1/index_page_2.html"), kGbkHtml);
        });
        server.Get("/b/1/index_page_2.html",
                   [](const httplib::Request&, httplib::Response& response) {
                       response.set_content(BookTocPage(5, 8, ""), kGbkHtml);
                   });
        server.Get(R"(/b/1/10(\d\d)\.html)",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       const int chapter = std::stoi(request.matches[1].str());
                       // Runs on a server thread. Only the held chapter blocks there, while other
                       // chapters are answered at once.
                       if (chapter == m_heldChapter) {
                           m_gate.wait();
                       }
                       response.set_content(ChapterPage(ChapterBody(chapter)), kGbkHtml);
                   });
    }

    // The tests read the list straight after this call, so the parse results are already in place
    // when the click returns.
    void parseBook() {
        QTest::keyClicks(f().find<QLineEdit>("编辑框1"),
                         QString::fromStdString(m_server->url("/b/1/")));
        f().clickButton("按钮1");
    }

    QString shownChapter() { return f().find<ClearingTextEdit>("编辑框2")->toPlainText(); }

  private slots:
    void initTestCase() {
        // Web setup runs once, before the server starts.
        InitWeb();
        m_server = std::make_unique<testing::LocalServer>();
        // Stopping waits for idle kept-alive connections; keep that wait short.
        m_server->server().set_keep_alive_timeout(1);
        serveBook();
        m_server->start();
    }
    void cleanupTestCase() { m_server.reset(); }

    void init() { m_fixture = std::make_unique<testing::WindowFixture>(); }

    void cleanup() {
        // Releases any response held at the gate before the window is destroyed, so no request
        // stays blocked.
        releaseChapter();
        m_fixture.reset();
    }

    void parse_fillsTheListFromBothPagesAndStartsTheTimer() {
        parseBook();
        const Controls& controls = f().window().controls();
        // Both table-of-contents pages contribute rows, giving chapters 1 to 8 in order, all
        // ticked and waiting.
        QCOMPARE(controls.rowCount(), 8);
        for (int row = 0; row < 8; ++row) {
            QCOMPARE(controls.cellText(row, kNumberColumn), DecimalText(row + 1));
            QCOMPARE(controls.cellText(row, kTitleColumn), Gbk(kChapterNames[row]));
            QCOMPARE(controls.cellText(row, kStatusColumn), Gbk("待下载"));
            QVERIFY(controls.rowTicked(row));
        }
        QCOMPARE(f().state().ChapterUrls.back(), m_server->url("/b/1/1008.html"));
        QCOMPARE(f().state().BookTitle, Gbk("测试书"));
        QCOMPARE(f().state().SiteRoot, m_server->url(""));
        QCOMPARE(text("标签1"), QStringLiteral("测试书--章节列表获取完毕！"));
        QCOMPARE(text("按钮1"), QStringLiteral("目录解析"));
        QVERIFY(timer()->isActive());
        QCOMPARE(timer()->interval(), 300);
    }

    // A missing scheme, a scheme in capitals and an empty address are each refused, so the check
    // on "http" is case-sensitive.
    void addressWithoutHttp_isRefused_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("noScheme") << QStringLiteral("h/book/1/");
        QTest::newRow("capitals") << QStringLiteral("HTTP://H/BOOK/1/");
        QTest::newRow("empty") << QString();
    }
    void addressWithoutHttp_isRefused() {
        QFETCH(QString, address);
        // A one-row list is put in place first, so the test can check that a refused parse leaves
        // it untouched.
        f().setChapters({"A"}, {"http://h/1.html"});
        f().find<QLineEdit>("编辑框1")->setText(address);
        f().clickButton("按钮1");
        // The box is found right after the click, so it was shown without blocking the click.
        QMessageBox* box = f().window().findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("请输入章节目录地址！"));
        QCOMPARE(box->windowTitle(), QStringLiteral("提示："));
        QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        // The box closes by itself within the 10-second bound. The address box is emptied, the
        // list is kept and the timer stays off.
        QTRY_VERIFY_WITH_TIMEOUT(f().window().findChild<QMessageBox*>() == nullptr, 10000);
        QCOMPARE(f().find<QLineEdit>("编辑框1")->text(), QString());
        QCOMPARE(f().window().controls().rowCount(), 1);
        QCOMPARE(text("按钮1"), QStringLiteral("目录解析"));
        QVERIFY(!timer()->isActive());
    }

    void viewer_showsTheChapterWhileTheWindowKeepsServingEvents() {
        parseBook();
        // Row 1 is chapter 2, and its response now waits at the gate.
        holdChapter(2);
        QString labelDuringFetch;
        // The zero-delay callback can fire only if the window serves events during the fetch. It
        // records the label then and opens the gate, which lets the fetch finish.
        QTimer::singleShot(0, this, [this, &labelDuringFetch] {
            labelDuringFetch = text("标签2");
            releaseChapter();
        });
        ChapterList* list = f().list();
        // The row is selected first, because a double click with nothing selected does nothing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, f().rowPoint(1));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, f().rowPoint(1));
        QCOMPARE(labelDuringFetch, QStringLiteral("章节内容加载中。。。"));
        // CurrentChapter counts from 0, so row 1 gives 1. The shown text is the title, a CR LF
        // pair, then the body.
        QCOMPARE(f().state().CurrentChapter, 1);
        QCOMPARE(ToTextLines(shownChapter()), Gbk("第二章") + "\r\n" + ChapterBody(2));
        QCOMPARE(text("标签2"), QStringLiteral("第二章--加载完毕！"));
        QCOMPARE(text("标签1"), QStringLiteral("章节列表"));
    }

    void previousAndNext_followTheirConditions() {
        parseBook();
        // At chapter 0 the previous button does nothing and the label keeps its initial text.
        f().clickButton("按钮2");
        QCOMPARE(text("标签2"), QStringLiteral("内容"));
        QCOMPARE(f().state().CurrentChapter, 0);
        f().clickButton("按钮3");
        QCOMPARE(f().state().CurrentChapter, 1);
        QCOMPARE(f().list()->selectedRow(), 1);
        QCOMPARE(text("标签2"), QStringLiteral("第二章--加载完毕！"));
        // 7 is the last of 8 chapters, so next does nothing and the label still names chapter 2.
        f().state().CurrentChapter = 7;
        f().clickButton("按钮3");
        QCOMPARE(f().state().CurrentChapter, 7);
        QCOMPARE(text("标签2"), QStringLiteral("第二章--加载完毕！"));
        // Previous from 7 goes to row 6 and shows chapter 7's body.
        f().clickButton("按钮2");
        QCOMPARE(f().list()->selectedRow(), 6);
        QVERIFY(shownChapter().contains(ToQString(ChapterBody(7))));
    }

    void next_selectsItsRowWithoutScrolling() {
        TextArray titles;
        TextArray urls;
        // 90 rows overflow the viewport, and each row's URL points at chapter 1's page, so every
        // load succeeds.
        for (int i = 0; i < 90; ++i) {
            titles.push_back(Gbk("章") + DecimalText(i));
            urls.push_back(m_server->url("/b/1/1001.html"));
        }
        f().setChapters(titles, urls);
        f().state().CurrentChapter = 60;
        QScrollBar* scroll = f().list()->verticalScrollBar();
        // Waits for layout to give the scroll bar a range. Otherwise a value of 0 would prove
        // nothing.
        QTRY_VERIFY(scroll->maximum() > 0);
        scroll->setValue(0);
        f().clickButton("按钮3");
        // From 60, next selects and makes current row 61 while the scroll position stays at 0.
        QCOMPARE(f().list()->selectedRow(), 61);
        QCOMPARE(f().list()->currentIndex().row(), 61);
        QCOMPARE(scroll->value(), 0);
    }

    void doubleClickWithoutSelection_doesNothing() {
        parseBook();
        // With a parsed list the press lands below the rows, so no row is selected and nothing is
        // loaded.
        QTest::mouseDClick(f().list()->viewport(), Qt::LeftButton, {}, f().belowRows());
        QCOMPARE(text("标签2"), QStringLiteral("内容"));
        QCOMPARE(f().state().CurrentChapter, 0);
    }

    void download_writesTheBookAndGivesTheCommandsBack() {
        parseBook();
        // Unticks row 2, which is chapter 3. That chapter must be missing from the book, and its
        // status must keep its old text.
        f().list()->setRowTicked(2, false);
        f().clickButton("按钮4");
        QCOMPARE(text("按钮4"), QStringLiteral("下载中"));
        QVERIFY(!f().find<QPushButton>("按钮1")->isEnabled());
        // The parse button is re-enabled when the download ends, so waiting for it waits for the
        // whole batch.
        QTRY_VERIFY_WITH_TIMEOUT(f().find<QPushButton>("按钮1")->isEnabled(), 60000);
        QCOMPARE(text("按钮4"), QStringLiteral("下载"));
        QVERIFY(!timer()->isActive());
        const Text book = testing::ReadFile(f().window().outputDirectory() / "测试书.txt");
        QVERIFY(FindText(book, ChapterBody(1)) != -1);
        QVERIFY(FindText(book, ChapterBody(8)) != -1);
        QCOMPARE(FindText(book, ChapterBody(3)), -1);
        // Chapters are written in list order, so chapter 2's body comes before chapter 4's.
        QVERIFY(FindText(book, ChapterBody(2)) < FindText(book, ChapterBody(4)));
        QCOMPARE(f().window().controls().cellText(2, kStatusColumn), Gbk("待下载"));
        QCOMPARE(f().window().controls().cellText(3, kStatusColumn), Gbk("下载完成"));
    }
};

} // namespace quill

// Creates the application object and runs every private slot of the test object.
QTEST_MAIN(quill::WiringTest)
#include "wiring_test.moc"
