/*
 * Tests the window's Controls interface against its live widgets. Reads of the address box, check
 * boxes, filter text and list cells follow widget changes at once, and rows outside the list read
 * as empty. Writes made on another thread (cells, captions, timer period, batch commands, timed
 * message) appear only after the window thread serves its events, so those checks use QTRY. init
 * gives each test function a fresh WindowFixture with 40 numbered rows, and cleanup destroys it.
 * The last test runs four worker threads against a window thread that keeps changing the widgets.
 */
#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/chapter_list.h"
#include "app/qt_text.h"
#include "core/codepage.h"
#include "tests/support/chapter_fixture.h"
#include "window_fixture.h"

namespace quill {
namespace {

// Row count of every fixture. The stress test walks rows modulo this value.
constexpr int kRows = 40;

// Titles for chapters 1..count in order, so titles[row] is the title of chapter row + 1. The
// stress test checks cell reads against it.
TextArray NumberedTitles(int count) {
    TextArray titles;
    for (int chapter = 1; chapter <= count; ++chapter) {
        titles.push_back(testing::ChapterTitle(chapter));
    }
    return titles;
}

// Runs `body` on another thread and waits for it, without serving this thread's events.
template <typename Body> void OnOtherThread(Body body) {
    // While join blocks, the window thread runs no events, so a queued write cannot land until the
    // test later serves events.
    std::thread other(body);
    other.join();
}

} // namespace

class QtControlsTest : public QObject {
    Q_OBJECT

  private:
    // Recreated by init before each test function and destroyed by cleanup after it.
    std::unique_ptr<testing::WindowFixture> m_fixture;

    testing::WindowFixture& f() { return *m_fixture; }
    Controls& controls() { return f().window().controls(); }
    // Looked up by object name on every call, so it always reaches the current fixture's window.
    QTimer* timer() { return f().window().findChild<QTimer*>(QStringLiteral("时钟1")); }

  private slots:
    // Qt Test calls this before each test function. Every row gets the same URL, so the URL array
    // matches the titles in size.
    void init() {
        m_fixture = std::make_unique<testing::WindowFixture>();
        const TextArray titles = NumberedTitles(kRows);
        f().setChapters(titles, TextArray(titles.size(), "http://h/c.html"));
    }
    // Destroys the window and its shared state before the next init builds new ones.
    void cleanup() { m_fixture.reset(); }

    // Changes the widgets directly, then reads through controls with no processEvents call, so
    // these reads must not depend on the event loop.
    void changedWidgets_areReadAtOnce() {
        f().find<QLineEdit>("编辑框1")->setText(QStringLiteral("http://h/目录/"));
        f().find<QCheckBox>("选择框2")->setChecked(true);
        f().find<QPlainTextEdit>("编辑框3")->setPlainText(QStringLiteral("广告\n推荐"));
        f().list()->setRowTicked(5, false);
        f().list()->topLevelItem(6)->setText(1, QStringLiteral("改名"));
        QCOMPARE(controls().addressText(), Gbk("http://h/目录/"));
        QVERIFY(controls().transcodeTicked());
        // A newline typed in the plain text box reads back as a CR LF pair.
        QCOMPARE(controls().filterRules(), Gbk("广告\r\n推荐"));
        QVERIFY(!controls().rowTicked(5));
        QCOMPARE(controls().cellText(6, kTitleColumn), Gbk("改名"));
        // Deleting item 0 shifts every row up by one. Row 0 then shows number "2", so numbers move
        // with their items and are not renumbered.
        delete f().list()->takeTopLevelItem(0);
        QCOMPARE(controls().rowCount(), kRows - 1);
        QCOMPARE(controls().cellText(0, kNumberColumn), Text("2"));
        f().list()->clear();
        QCOMPARE(controls().rowCount(), 0);
    }

    // A row at kRows, a row of -1 and a column equal to kColumnCount all read as empty text.
    // Writing to a missing row must not add a row.
    void missingRows_readEmpty() {
        QCOMPARE(controls().cellText(kRows, kNumberColumn), Text());
        QCOMPARE(controls().cellText(-1, kTitleColumn), Text());
        QCOMPARE(controls().cellText(0, kColumnCount), Text());
        QVERIFY(!controls().rowTicked(kRows));
        controls().setCellText(kRows, kStatusColumn, "x");
        QCOMPARE(controls().rowCount(), kRows);
    }

    void writeFromAnotherThread_arrivesOnTheWindowThread() {
        OnOtherThread([this] { controls().setCellText(3, kStatusColumn, Gbk("下载完成")); });
        // The other thread has already returned, yet the cell still holds its old text because the
        // write waits in the window thread's queue.
        QCOMPARE(f().list()->topLevelItem(3)->text(kStatusColumn), QStringLiteral("待下载"));
        // QTRY_COMPARE serves events until the queued write lands.
        QTRY_COMPARE(f().list()->topLevelItem(3)->text(kStatusColumn), QStringLiteral("下载完成"));
        QCOMPARE(controls().cellText(3, kStatusColumn), Gbk("下载完成"));
    }

    // Pairs each Caption value with the object name of its widget. The enum travels as an int.
    void eachCaption_reachesItsControl_data() {
        QTest::addColumn<int>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("parse") << int(Caption::ParseButton) << QStringLiteral("按钮1");
        QTest::newRow("download") << int(Caption::DownloadButton) << QStringLiteral("按钮4");
        QTest::newRow("list") << int(Caption::ListLabel) << QStringLiteral("标签1");
        QTest::newRow("content") << int(Caption::ContentLabel) << QStringLiteral("标签2");
        QTest::newRow("workers") << int(Caption::WorkerLabel) << QStringLiteral("标签3");
    }
    void eachCaption_reachesItsControl() {
        QFETCH(int, caption);
        QFETCH(QString, name);
        OnOtherThread([this, caption] {
            controls().setCaption(static_cast<Caption>(caption), Gbk("线程：3"));
        });
        QWidget* widget = f().window().findChild<QWidget*>(name);
        // The names in the data are either push buttons or labels, so the text is read through
        // whichever cast succeeds.
        auto text = [widget] {
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                return button->text();
            }
            return qobject_cast<QLabel*>(widget)->text();
        };
        QTRY_COMPARE(text(), QStringLiteral("线程：3"));
    }

    void timerPeriod_startsAndStopsTheTimer() {
        // On the window thread the period takes effect at once. From another thread, 0 stops the
        // timer and a positive value restarts it with that interval.
        controls().setTimerPeriod(300);
        QVERIFY(timer()->isActive());
        QCOMPARE(timer()->interval(), 300);
        OnOtherThread([this] { controls().setTimerPeriod(0); });
        QTRY_VERIFY(!timer()->isActive());
        OnOtherThread([this] { controls().setTimerPeriod(50); });
        QTRY_VERIFY(timer()->isActive());
        QCOMPARE(timer()->interval(), 50);
    }

    // The three named commands are disabled together while button "按钮5" stays enabled. Re-enabling
    // them from the window thread is immediate, so the second loop uses no QTRY.
    void disablingBatchCommands_disablesThemTogether() {
        OnOtherThread([this] { controls().setBatchCommandsEnabled(false); });
        const char* const commands[] = {"按钮1", "按钮9", "按钮4"};
        for (const char* name : commands) {
            QTRY_VERIFY2(!f().find<QPushButton>(name)->isEnabled(), name);
        }
        QVERIFY(f().find<QPushButton>("按钮5")->isEnabled());
        controls().setBatchCommandsEnabled(true);
        for (const char* name : commands) {
            QVERIFY2(f().find<QPushButton>(name)->isEnabled(), name);
        }
    }

    void timedMessage_neverBlocksItsCallerAndClosesItself() {
        // The call returns to the joining thread before any box exists. The box then closes itself
        // after the given 200 ms.
        OnOtherThread([this] { controls().showTimedMessage(Gbk("完毕"), Gbk("提示："), 200); });
        QMessageBox* box = nullptr;
        // The box is parented to the window, so findChild locates it once the queued call runs.
        QTRY_VERIFY((box = f().window().findChild<QMessageBox*>()) != nullptr);
        QCOMPARE(box->text(), QStringLiteral("完毕"));
        QCOMPARE(box->windowTitle(), QStringLiteral("提示："));
        QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box->parentWidget(), &f().window());
        QTRY_VERIFY(f().window().findChild<QMessageBox*>() == nullptr);
    }

    // Workers read every kind of value and write cells and the timer while the window thread
    // changes the widgets; each read must be a value the window really held.
    void manyThreadsAgainstAChangingWindow_readHeldValuesAndLandEveryWrite() {
        // The window thread alternates between these two addresses.
        const QString addresses[] = {QStringLiteral("http://a/目录/"), QStringLiteral("http://b/")};
        // Every value addressText may legally return: both addresses plus the empty text the box
        // holds before the window thread first sets it.
        std::set<Text> written;
        for (const QString& address : addresses) {
            written.insert(ToText(address));
        }
        written.insert(Text());
        const TextArray titles = NumberedTitles(kRows);
        // Counts the workers still looping. The window loop stops when it reaches 0 or when the
        // deadline passes.
        std::atomic<int> running{4};
        // Cleared by any worker that reads a value the window never held.
        std::atomic<bool> allReadsValid{true};
        std::vector<std::thread> workers;
        for (int id = 0; id < 4; ++id) {
            workers.emplace_back([&, id] {
                for (int i = 0; i < 3000; ++i) {
                    // Offsetting by id makes the workers hit different rows at the same moment.
                    // Over 3000 iterations each worker covers every row.
                    const int row = (i + id) % kRows;
                    if (!written.count(controls().addressText())) {
                        allReadsValid = false;
                    }
                    const Text title = controls().cellText(row, kTitleColumn);
                    // Titles never change in this test, so a read passes if it is empty or equal
                    // to that row's own title.
                    if (!title.empty() && title != titles[row]) {
                        allReadsValid = false;
                    }
                    // These results are discarded. The calls exist only to run while the widgets
                    // change.
                    controls().rowTicked(row);
                    controls().transcodeTicked();
                    controls().preprocessTicked();
                    controls().filterEnabled();
                    controls().filterRules();
                    controls().rowCount();
                    controls().setCellText(row, kStatusColumn, Gbk("下载完成"));
                    // Odd workers start the timer at 300 and even workers stop it, so the final
                    // timer state depends on timing and is set explicitly after the run.
                    controls().setTimerPeriod(id % 2 ? 300 : 0);
                }
                --running;
            });
        }
        QDeadlineTimer deadline(120000);
        // Each pass changes the widgets and then serves events, which lets the workers' queued
        // writes land while they still run.
        for (int i = 0; running > 0 && !deadline.hasExpired(); ++i) {
            f().find<QLineEdit>("编辑框1")->setText(addresses[i % 2]);
            f().find<QCheckBox>("选择框3")->setChecked(i % 2);
            f().find<QPlainTextEdit>("编辑框3")->setPlainText(QString::number(i));
            f().list()->setRowTicked(i % kRows, i % 3 != 0);
            QCoreApplication::processEvents();
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        QVERIFY(allReadsValid);
        // Delivers writes queued after the loop's last pass. Every row was written, so every
        // status must show the written text.
        QCoreApplication::processEvents();
        for (int row = 0; row < kRows; ++row) {
            QCOMPARE(f().list()->topLevelItem(row)->text(kStatusColumn),
                     QStringLiteral("下载完成"));
        }
        // The workers leave the timer in either state, so the test sets a known period and checks
        // it starts.
        controls().setTimerPeriod(300);
        QVERIFY(timer()->isActive());
    }
};

} // namespace quill

// Creates the application object and runs every private slot of the test object.
QTEST_MAIN(quill::QtControlsTest)
#include "qt_controls_test.moc"
