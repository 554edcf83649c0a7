/*
 * Widget-level checks of the main window through a WindowFixture rebuilt for every test. They
 * cover the start-up contents, the fixed layout, the list's tick, reverse and copy commands,
 * double-click clearing, and the filter box with its two pattern buttons. Widgets are found by
 * object name, while controls() and f().state() give the values the program reads, and many tests
 * compare both views. init puts kSentinel on the clipboard, so a test can tell whether a
 * right-press copied anything. Text values are compared after Gbk conversion, which is why
 * literals pass through Gbk and GbkTexts.
 */
#include <memory>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/chapter_list.h"
#include "app/edit_boxes.h"
#include "app/qt_text.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "window_fixture.h"

namespace quill {
namespace {

// The help text as the user reads it at start-up; line 10 ends in a space.
const char* const kHelpLines[] = {
    "使用说明:双击编辑框清空。",
    "请在上面编辑框输入目录页地址（无翻页是全章节的目录页地址，有翻页需输入首目录页地址）然后点击目"
    "录解析，解析成功可在左边列表显示解析到的所有章节名。双击任意章节名可在右边的编辑框显示对应章节"
    "内容。右键单击章节名可以复制该章节对应链接。可以选择下载或者在右边点上一章和下一章查看阅读。",
    "点击下载前，可以单击列表里ID的检查框来选择下载范围，因为可能需要手动排除一些非章节的内容不下载"
    "。列表下面的全选按钮是将所有检查框都选中。反选是将已选中的变成未选中，未选中的变成选中。如果发"
    "现章节顺序反了可以点击倒序按钮。",
    "建议下载前，先通过双击章名查看内容是否正常，如果右边编辑框无内容或显示的不是正常章节内容可以勾"
    "选预处理，如果显示内容乱码可以勾选转码。",
    "如果右边章节内容出现较多不需要的内容可以启用正则过滤内容，",
    "需要自写正则表达式，每行写一个，程序会把匹配的内容删掉。",
    "正则表达式具体写法请百度查详细教程，下面给几个常用的，特意增加了2个快捷插入按钮。",
    "匹配一行内一般用.*?  .表示匹配任意字符（不包括换行符），",
    "*表示匹配前一个字符零次或多次，?表示匹配或不匹配，+表示匹配前一个字符一次或多次",
    "匹配多行用[\\S\\s]*? []表示里面任意选择一个 ",
    "\\S表示任意非空字符",
    "\\s表示任意空字符，比如空格、制表符和换行符等",
    "\\d表示数字[0-9]中任意一个数字",
    "-表示范围",
    "\\w表示[0-9A-Za-z_]",
    "一般情况只需要改写成",
    "单行:起始字符串.*?终止字符串",
    "多行:起始字符串[\\S\\s]*?终止字符串",
    "起始和终止字符串可以有一个不存在，存在尽量选唯一出现的，以免把不该替换的删掉。",
};

// Joins the 19 entries with CR LF, giving 18 breaks; the adjacent literals inside one entry form a
// single line.
Text ExpectedHelpText() {
    TextArray lines;
    for (const char* line : kHelpLines) {
        lines.push_back(Gbk(line));
    }
    return JoinTexts(lines, "\r\n");
}

// Converts each UTF-8 literal with Gbk, keeping the order.
TextArray GbkTexts(std::initializer_list<const char*> utf8) {
    TextArray texts;
    for (const char* text : utf8) {
        texts.push_back(Gbk(text));
    }
    return texts;
}

// kTitles and kUrls are parallel, so row i has title kTitles[i] and URL kUrls[i], which the copy
// tests rely on.
const TextArray kTitles = GbkTexts({"第一章", "第二章", "第三章", "第四章", "第五章", "第六章"});
const TextArray kUrls = {"http://h/b/1.html", "http://h/b/2.html", "http://h/b/3.html",
                         "http://h/b/4.html", "http://h/b/5.html", "http://h/b/6.html"};

const QString kSentinel = QStringLiteral("clipboard before");

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // Created in init and destroyed in cleanup, so ticks, text and state never carry over from one
    // test to the next.
    std::unique_ptr<testing::WindowFixture> m_fixture;

    testing::WindowFixture& f() { return *m_fixture; }
    ChapterList* list() { return f().list(); }
    ClearingTextEdit* filterBox() { return f().find<ClearingTextEdit>("编辑框3"); }
    QCheckBox* enableBox() { return f().find<QCheckBox>("选择框1"); }
    QString clipboardText() { return QGuiApplication::clipboard()->text(); }

    // Reads the ticks through controls() rather than the list widget, so the comparisons see the
    // state the commands act on.
    std::vector<bool> ticks() {
        std::vector<bool> result;
        for (int row = 0; row < f().window().controls().rowCount(); ++row) {
            result.push_back(f().window().controls().rowTicked(row));
        }
        return result;
    }

    // Press and release are sent separately at the same point.
    void rightPress(const QPoint& point) {
        QTest::mousePress(list()->viewport(), Qt::RightButton, {}, point);
        QTest::mouseRelease(list()->viewport(), Qt::RightButton, {}, point);
    }

    // Compares a row through controls() cell texts, so the expected values are Text, not QString.
    void expectRow(int row, const Text& number, const Text& title, const Text& status,
                   bool ticked) {
        const Controls& controls = f().window().controls();
        QCOMPARE(controls.cellText(row, kNumberColumn), number);
        QCOMPARE(controls.cellText(row, kTitleColumn), title);
        QCOMPARE(controls.cellText(row, kStatusColumn), status);
        QCOMPARE(controls.rowTicked(row), ticked);
    }

    // Gives the filter box the focus with the caret (or a selection) where a test wants it.
    void placeFilterCaret(const QString& text, int anchor, int position) {
        // The box is ticked first because the filter box is disabled while 选择框1 is unticked, and a
        // disabled box cannot take focus.
        enableBox()->setChecked(true);
        filterBox()->setPlainText(text);
        filterBox()->setFocus();
        QTextCursor cursor = filterBox()->textCursor();
        // The anchor is set first and then the position with KeepAnchor. Equal values give a bare
        // caret, and different ones a selection from anchor to position.
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        filterBox()->setTextCursor(cursor);
    }

    // ToTextLines turns Qt's \n back into CR LF, which is why the expected filter texts use \r\n.
    Text filterText() { return ToTextLines(filterBox()->toPlainText()); }

  private slots:
    void init() {
        m_fixture = std::make_unique<testing::WindowFixture>();
        QVERIFY(f().isActive());
        // A value no test ever expects as a copied URL, so a left-over sentinel proves nothing was
        // copied.
        QGuiApplication::clipboard()->setText(kSentinel);
    }
    void cleanup() { m_fixture.reset(); }

    void newWindow_hasAnEmptyListAndAddress() {
        QCOMPARE(list()->topLevelItemCount(), 0);
        QCOMPARE(f().window().controls().rowCount(), 0);
        QCOMPARE(f().find<QLineEdit>("编辑框1")->text(), QString());
        QCOMPARE(f().window().controls().addressText(), Text());
    }

    void newWindow_showsTheHelpTextByteForByte() {
        const QString shown = f().find<ClearingTextEdit>("编辑框2")->toPlainText();
        QCOMPARE(ToTextLines(shown), ExpectedHelpText());
        // The 19 help lines give 18 breaks, each shown as one \n by Qt.
        QCOMPARE(shown.count(QLatin1Char('\n')), 18);
    }

    void newWindow_hasDisabledPlaceholderRules() {
        // The placeholder rules are shown even while the box is disabled, and
        // controls().filterRules() returns the same text.
        QCOMPARE(filterText(), Gbk("过滤规则1\r\n过滤规则2\r\n过滤规则3"));
        QVERIFY(!filterBox()->isEnabled());
        QCOMPARE(f().window().controls().filterRules(), filterText());
    }

    void newWindow_hasUntickedCheckBoxes() {
        for (const char* name : {"选择框1", "选择框2", "选择框3"}) {
            QVERIFY2(!f().find<QCheckBox>(name)->isChecked(), name);
        }
        const Controls& controls = f().window().controls();
        QVERIFY(!controls.filterEnabled() && !controls.transcodeTicked() &&
                !controls.preprocessTicked());
    }

    // A control added beside those of the table below, in a gap of its own.
    void utf8Box_sitsClearOfEveryOtherControlAndIsRead() {
        auto* box = f().find<QCheckBox>("选择框4");
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("UTF-8"));
        QVERIFY(box->isVisible() && !box->isChecked());
        // The box must lie inside the window and overlap no direct child but itself; any child it
        // does overlap is named in the failure message.
        QVERIFY(f().window().rect().contains(box->geometry()));
        for (QWidget* other : f().window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(other == box || !other->geometry().intersects(box->geometry()),
                     qPrintable(other->objectName()));
        }
        // utf8Ticked follows the box directly after setChecked.
        QVERIFY(!f().window().controls().utf8Ticked());
        box->setChecked(true);
        QVERIFY(f().window().controls().utf8Ticked());
    }

    void window_isFixedWithoutMaximizeButton() {
        QCOMPARE(f().window().windowTitle(), QStringLiteral("Quillarch(Morvenhall)"));
        // Equal minimum and maximum sizes fix the window's size; the flags keep the minimize
        // button and drop the maximize button.
        QCOMPARE(f().window().minimumSize(), f().window().maximumSize());
        const Qt::WindowFlags flags = f().window().windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // 616 and 432 are the right and bottom edges of the layout below: 552+64 for 选择框2 and
        // 408+24 for the bottom row of buttons.
        QVERIFY(f().window().width() >= 616 && f().window().height() >= 432);
    }

    void eachControl_sitsAtItsPlaceWithItsCaption_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        // Places are window coordinates. The object name also names the data row.
        const struct {
            const char* name;
            QRect place;
            const char* caption;
        } controls[] = {
            {"编辑框1", {8, 8, 464, 32}, ""},
            {"按钮1", {480, 8, 64, 32}, "目录解析"},
            {"选择框2", {552, 4, 64, 16}, "转码"},
            {"选择框3", {552, 28, 64, 16}, "预处理"},
            {"标签1", {8, 48, 336, 16}, "章节列表"},
            {"标签2", {352, 48, 264, 16}, "内容"},
            {"超级列表框2", {8, 64, 336, 336}, ""},
            {"编辑框2", {352, 64, 264, 272}, ""},
            {"标签4", {352, 338, 80, 16}, "正则过滤内容"},
            {"选择框1", {440, 338, 56, 16}, "启用"},
            {"按钮7", {496, 340, 48, 16}, ".*?"},
            {"按钮8", {552, 340, 56, 16}, "[\\S\\s]*?"},
            {"编辑框3", {352, 360, 264, 48}, ""},
            {"按钮5", {8, 408, 40, 24}, "全选"},
            {"按钮6", {64, 408, 40, 24}, "反选"},
            {"按钮9", {120, 408, 40, 24}, "倒序"},
            {"标签3", {176, 408, 72, 24}, "线程："},
            {"按钮4", {272, 408, 48, 24}, "下载"},
            {"按钮2", {392, 408, 48, 24}, "上一章"},
            {"按钮3", {536, 408, 48, 24}, "下一章"},
        };
        for (const auto& control : controls) {
            QTest::newRow(control.name) << QString::fromUtf8(control.name) << control.place
                                        << QString::fromUtf8(control.caption);
        }
    }
    void eachControl_sitsAtItsPlaceWithItsCaption() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        auto* widget = f().window().findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), place);
        QVERIFY(widget->isVisible());
        // Only buttons and labels have their caption checked. The edit boxes and the list have an
        // empty caption in the table and are checked for place and visibility alone.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            QCOMPARE(button->text(), caption);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), caption);
        }
    }

    // The timer 时钟1 exists on a new window but must not be running.
    void newWindow_hasAnIdleTimer() {
        auto* timer = f().window().findChild<QTimer*>(QStringLiteral("时钟1"));
        QVERIFY(timer);
        QVERIFY(!timer->isActive());
    }

    void list_hasThreeColumnsOfFixedWidths() {
        QCOMPARE(list()->columnCount(), 3);
        const QStringList headers = {QStringLiteral("ID"), QStringLiteral("章节名称"),
                                     QStringLiteral("下载状态")};
        // Header texts and widths are checked column by column, in order.
        const int widths[] = {50, 200, 60};
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(list()->headerItem()->text(column), headers[column]);
            QCOMPARE(list()->columnWidth(column), widths[column]);
        }
        QCOMPARE(list()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list()->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    void fillChapterListWithNoTitles_leavesTheListEmpty() {
        // An empty title array leaves the list with no rows.
        FillChapterList(*list(), {});
        QCOMPARE(f().window().controls().rowCount(), 0);
    }

    void fillChapterList_numbersTicksAndMarksEveryRowWaiting() {
        FillChapterList(*list(), kTitles);
        QCOMPARE(f().window().controls().rowCount(), 6);
        for (int row = 0; row < 6; ++row) {
            // Rows are numbered from 1 as text, start ticked and show 待下载.
            expectRow(row, DecimalText(row + 1), kTitles[row], Gbk("待下载"), true);
        }
    }

    void tickAll_ticksEveryRow() {
        f().setChapters(kTitles, kUrls);
        list()->setRowTicked(1, false);
        list()->setRowTicked(4, false);
        f().clickButton("按钮5");
        QCOMPARE(ticks(), std::vector<bool>(6, true));
    }

    void invertTwice_givesBackTheTicks() {
        f().setChapters(kTitles, kUrls);
        list()->setRowTicked(0, false);
        list()->setRowTicked(3, false);
        const std::vector<bool> before = ticks();
        f().clickButton("按钮6");
        // Rows 0 and 3 were unticked, so after inverting they are the only ticked rows.
        QCOMPARE(ticks(), (std::vector<bool>{true, false, false, true, false, false}));
        f().clickButton("按钮6");
        QCOMPARE(ticks(), before);
    }

    void tickCommandsOnEmptyList_doNothing() {
        // All three commands run on an empty list and must add no rows and no URLs.
        for (const char* button : {"按钮5", "按钮6", "按钮9"}) {
            f().clickButton(button);
        }
        QCOMPARE(f().window().controls().rowCount(), 0);
        QVERIFY(f().state().ChapterUrls.empty());
    }

    void reverse_renumbersAndResetsTicksAndStatuses() {
        const TextArray titles = GbkTexts({"A", "B", "C"});
        f().setChapters(titles, {"u1", "u2", "u3"});
        list()->setRowTicked(0, false);
        f().window().controls().setCellText(0, kStatusColumn, Gbk("下载完成"));
        // Reversing renumbers from 1, ticks each row again and resets each status to 待下载, even the
        // one marked 下载完成. The state's URLs and titles turn round with the rows.
        f().clickButton("按钮9");
        expectRow(0, "1", "C", Gbk("待下载"), true);
        expectRow(1, "2", "B", Gbk("待下载"), true);
        expectRow(2, "3", "A", Gbk("待下载"), true);
        QCOMPARE(f().state().ChapterUrls, (TextArray{"u3", "u2", "u1"}));
        QCOMPARE(f().state().ChapterTitles, (TextArray{"C", "B", "A"}));
    }

    void reverseTwice_givesBackTheOrderAllTicked() {
        f().setChapters(kTitles, kUrls);
        list()->setRowTicked(2, false);
        f().clickButton("按钮9");
        f().clickButton("按钮9");
        // The order comes back, but row 2's untick does not, since each reverse ticks every row.
        QCOMPARE(f().state().ChapterUrls, kUrls);
        for (int row = 0; row < 6; ++row) {
            expectRow(row, DecimalText(row + 1), kTitles[row], Gbk("待下载"), true);
        }
    }

    void rightPressWithoutSelection_leavesTheClipboard() {
        f().setChapters(kTitles, kUrls);
        // Nothing is selected, and the right press must not select row 2, so the sentinel stays.
        rightPress(f().rowPoint(2));
        QCOMPARE(clipboardText(), kSentinel);
    }

    void rightPress_copiesTheRowSelectedBeforeThePress() {
        f().setChapters(kTitles, kUrls);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, f().rowPoint(4));
        QCOMPARE(list()->selectedRow(), 4);
        // The right press on row 1 copies row 4's URL: the selection made before the press
        // decides, not the row under the pointer.
        rightPress(f().rowPoint(1));
        QCOMPARE(clipboardText(), QString::fromStdString(kUrls[4]));
    }

    void rightPressBelowTheRows_copiesToo() {
        f().setChapters(kTitles, kUrls);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, f().rowPoint(3));
        // A press below the last row still copies the selected row's URL.
        rightPress(f().belowRows());
        QCOMPARE(clipboardText(), QString::fromStdString(kUrls[3]));
    }

    void quickSecondRightPress_copiesAgain() {
        f().setChapters(kTitles, kUrls);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, f().rowPoint(2));
        rightPress(f().rowPoint(2));
        // The sentinel is put back so the second copy can be seen.
        QGuiApplication::clipboard()->setText(kSentinel);
        // Qt reports a second press that follows quickly as a double-click.
        QTest::mouseDClick(list()->viewport(), Qt::RightButton, {}, f().rowPoint(2));
        QCOMPARE(clipboardText(), QString::fromStdString(kUrls[2]));
    }

    void space_togglesTheSelectedRowWhicheverColumnIsCurrent_data() {
        QTest::addColumn<int>("column");
        QTest::newRow("ID") << kNumberColumn;
        QTest::newRow("title") << kTitleColumn;
        QTest::newRow("status") << kStatusColumn;
    }
    void space_togglesTheSelectedRowWhicheverColumnIsCurrent() {
        QFETCH(int, column);
        f().setChapters(kTitles, kUrls);
        list()->setFocus();
        // The current column is set together with the item, so the space press is tried from each
        // column.
        list()->setCurrentItem(list()->topLevelItem(3), column);
        QTest::keyClick(list(), Qt::Key_Space);
        QVERIFY(!list()->rowTicked(3));
        QTest::keyClick(list(), Qt::Key_Space);
        QVERIFY(list()->rowTicked(3));
        // Two presses bring row 3 back, and every row is ticked, so no other row changed.
        QCOMPARE(ticks(), std::vector<bool>(6, true));
    }

    void clickOnCheckBox_togglesWithoutOpening() {
        f().setChapters(kTitles, kUrls);
        QSignalSpy opened(list(), &ChapterList::doubleClickedSelection);
        const QRect cell = list()->visualRect(list()->model()->index(2, kNumberColumn));
        QPoint box;
        // Scans the ID cell from the left along its middle line, clicking each point until row 2
        // becomes unticked; that point lies on the check box. The loop relies on clicks off the
        // box leaving the tick as it is.
        for (int x = cell.left(); x < cell.right() && box.isNull(); ++x) {
            const QPoint point(x, cell.center().y());
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, point);
            if (!list()->rowTicked(2)) {
                box = point;
            }
        }
        // If no click unticked the row, no check box was reached in the cell and the test stops
        // here.
        QVERIFY2(!box.isNull(), "no check box found in the ID cell");
        // A double-click on the check box must not emit doubleClickedSelection, while one
        // elsewhere on the row emits it once.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(opened.count(), 0);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, f().rowPoint(2));
        QCOMPARE(opened.count(), 1);
    }

    void doubleClick_emptiesEachBox_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("address") << QStringLiteral("编辑框1");
        QTest::newRow("content") << QStringLiteral("编辑框2");
        QTest::newRow("filter") << QStringLiteral("编辑框3");
    }
    void doubleClick_emptiesEachBox() {
        QFETCH(QString, name);
        // Ticking 选择框1 enables the filter box, so a double-click on it reaches an enabled widget.
        enableBox()->setChecked(true);
        auto* address = f().find<QLineEdit>("编辑框1");
        // The address is filled so that emptying it can be seen.
        address->setText(QStringLiteral("http://h/book/1/"));
        QWidget* box = f().window().findChild<QWidget*>(name);
        auto* textBox = qobject_cast<QPlainTextEdit*>(box);
        // A plain-text box takes its mouse events on its viewport, and the line edit takes them
        // itself.
        QTest::mouseDClick(textBox ? textBox->viewport() : box, Qt::LeftButton, {}, QPoint(20, 10));
        const QString left = textBox ? textBox->toPlainText() : address->text();
        QCOMPARE(left, QString());
        if (!textBox) {
            QCOMPARE(f().window().controls().addressText(), Text());
        }
    }

    void patternPress_insertsAtTheSnapshotCaret_data() {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("filterCaret");
        QTest::addColumn<QByteArray>("expected");
        // Qt counts a line break one position, FilterCaret two.
        QTest::newRow("atStart") << 0 << 0 << 0
                                 << QByteArray::fromStdString(
                                        Gbk(".*?过滤规则1\r\n过滤规则2\r\n过滤规则3"));
        QTest::newRow("endOfSecondLine")
            << 11 << 11 << 12
            << QByteArray::fromStdString(Gbk("过滤规则1\r\n过滤规则2.*?\r\n过滤规则3"));
        // 17 is the end of the text after two breaks, so FilterCaret is 19.
        QTest::newRow("atEnd") << 17 << 17 << 19
                               << QByteArray::fromStdString(
                                      Gbk("过滤规则1\r\n过滤规则2\r\n过滤规则3.*?"));
        // Anchor 11 and position 8 select 规则2 backwards. The caret is position 8, which is
        // FilterCaret 9, and the pattern goes in there without replacing the selected text.
        QTest::newRow("selectionKeepsItsText")
            << 11 << 8 << 9
            << QByteArray::fromStdString(Gbk("过滤规则1\r\n过滤.*?规则2\r\n过滤规则3"));
    }
    void patternPress_insertsAtTheSnapshotCaret() {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(int, filterCaret);
        QFETCH(QByteArray, expected);
        placeFilterCaret(QStringLiteral("过滤规则1\n过滤规则2\n过滤规则3"), anchor, position);
        // The FilterCaret check afterwards shows that the press converted Qt's caret position.
        f().clickButton("按钮7");
        QCOMPARE(f().state().FilterCaret, filterCaret);
        QCOMPARE(filterText(), expected.toStdString());
    }

    void secondPress_startsFromTheSameSnapshot() {
        // Position 4 is after c.
        placeFilterCaret(QStringLiteral("ab\ncd"), 4, 4);
        f().clickButton("按钮8");
        f().clickButton("按钮8");
        // The second press rebuilds from the same snapshot, so the pattern appears once, not
        // twice.
        QCOMPARE(filterText(), Text("ab\r\nc[\\S\\s]*?d"));
    }

    void pressBeforeAnyFocus_replacesThePlaceholders() {
        // With no focus ever given, the press replaces the three placeholder rules with the
        // pattern alone.
        f().clickButton("按钮7");
        QCOMPARE(filterText(), Text(".*?"));
    }

    void pressAfterEmptying_givesThePatternAlone() {
        placeFilterCaret(QStringLiteral("rule"), 2, 2);
        // Double-clicking empties the box, and the press after it must give the pattern alone, not
        // the text held before.
        QTest::mouseDClick(filterBox()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(filterBox()->toPlainText(), QString());
        f().clickButton("按钮7");
        QCOMPARE(filterText(), Text(".*?"));
    }

    void enableBox_enablesAndDisablesTheRulesKeepingThem() {
        // A mouse click toggles the box, and neither enabling nor disabling the rules box changes
        // its text.
        QTest::mouseClick(enableBox(), Qt::LeftButton);
        QVERIFY(filterBox()->isEnabled());
        QVERIFY(f().window().controls().filterEnabled());
        QTest::mouseClick(enableBox(), Qt::LeftButton);
        QVERIFY(!filterBox()->isEnabled());
        QVERIFY(!f().window().controls().filterEnabled());
        QCOMPARE(filterText(), Gbk("过滤规则1\r\n过滤规则2\r\n过滤规则3"));
    }
};

} // namespace quill

// QTEST_MAIN builds a main that runs each private slot with init and cleanup around it. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(quill::MainWindowTest)
#include "main_window_test.moc"
