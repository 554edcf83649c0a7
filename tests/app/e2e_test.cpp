/*
 * Holds the helpers shared by the end-to-end slot files, and the per-test lifecycle.
 * ShownMessages, installed on the application as an event filter, records every message box when
 * it is shown. The EndToEndTest methods act as a user through simulated keys and clicks on a
 * WindowFixture, and read back captions, cells and ticks. The expected viewer text and book file
 * are built from the demo site's book. init makes a fresh fixture for every test, and cleanup
 * destroys the fixture before the site.
 */
#include "e2e_test.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>

#include "app/edit_boxes.h"
#include "app/qt_text.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "tests/support/read_file.h"
#include "web/init_web.h"

namespace quill::testing {
namespace {

// Whole characters for a few dozen bytes from `from` on, line breaks made visible.
QString Excerpt(const Text& text, std::size_t from) {
    // `end` advances by whole characters, so a two-byte character is never split. It stops once it
    // reaches 48 bytes past `from`, or one character beyond that. Two-byte text from 0 ends at 48,
    // which is 24 characters.
    std::size_t end = std::min(from, text.size());
    while (end < text.size() && end < from + 48) {
        end += static_cast<std::size_t>(CharWidthAt(text, end));
    }
    // Escaping the line breaks keeps the failure message on one line.
    QString excerpt = ToQString(text.substr(from, end - from));
    return excerpt.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// Where an excerpt around byte `at` starts: on a character's first byte, some way before it.
std::size_t ExcerptStart(const Text& text, std::size_t at) {
    // The walk starts at 0 because a lone byte cannot tell whether it begins a character. It stops
    // at the last boundary within 16 bytes of `at`. For two-byte text with `at` 40 it stops at 24;
    // any `at` up to 16 gives 0.
    std::size_t from = 0;
    while (from + 16 < at) {
        from += static_cast<std::size_t>(CharWidthAt(text, from));
    }
    return from;
}

} // namespace

int ShownMessages::count(const QString& caption, const QString& text) const {
    // Caption and text must both match, so the same text under another caption is not counted.
    return static_cast<int>(std::count(m_shown.begin(), m_shown.end(), std::pair(caption, text)));
}

bool ShownMessages::eventFilter(QObject* watched, QEvent* event) {
    // The box is caught on its Show event, so a box that closes itself is recorded even if no poll
    // would see it.
    if (event->type() == QEvent::Show) {
        if (const auto* box = qobject_cast<QMessageBox*>(watched)) {
            m_shown.emplace_back(box->windowTitle(), box->text());
        }
    }
    // Returning false lets every event continue to its target.
    return false;
}

demo::SiteOptions BookSite(demo::Encoding encoding, int delayMs) {
    demo::SiteOptions options;
    // Twelve rows put row 10 after row 9 in the book; five a page gives three pages.
    options.book.chapters = 12;
    options.book.tocPageSize = 5;
    options.encoding = encoding;
    options.delayMs = delayMs;
    return options;
}

std::vector<int> RowsExcept(int rows, const std::vector<int>& left) {
    std::vector<int> kept;
    for (int row = 0; row < rows; ++row) {
        // Entries of `left` outside 0 .. rows - 1 are ignored, and duplicates change nothing.
        if (std::find(left.begin(), left.end(), row) == left.end()) {
            kept.push_back(row);
        }
    }
    return kept;
}

QString FirstDifference(const Text& actual, const Text& expected) {
    const auto parted =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    // The strings are equal only when both are exhausted. If one is a prefix of the other, the
    // difference is reported at the shorter length.
    if (parted.first == actual.end() && parted.second == expected.end()) {
        return {};
    }
    const auto at = static_cast<std::size_t>(parted.first - actual.begin());
    // One start, found in `actual`, is used for both excerpts, so they line up byte for byte.
    const std::size_t from = ExcerptStart(actual, at);
    return QStringLiteral("%1 bytes against %2 expected; first difference at byte %3: got \"%4\", "
                          "expected \"%5\"")
        .arg(actual.size())
        .arg(expected.size())
        .arg(at)
        .arg(Excerpt(actual, from), Excerpt(expected, from));
}

bool EndToEndTest::startSite(const demo::SiteOptions& options) {
    m_site = std::make_unique<demo::DemoSite>(options);
    return m_site->start();
}

void EndToEndTest::pasteAddress(const std::string& address) {
    auto* box = f().find<QLineEdit>("编辑框1");
    // The address goes through the clipboard with Ctrl+A then Ctrl+V, so it replaces the box's
    // content the way a paste does.
    QGuiApplication::clipboard()->setText(QString::fromStdString(address));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void EndToEndTest::parse(const std::string& address) {
    pasteAddress(address);
    f().clickButton("按钮1");
}

// Clicks where the style draws the row's check box; false when the tick did not change.
bool EndToEndTest::clickCheckBox(int row) {
    ChapterList* list = f().list();
    const QModelIndex index = list->model()->index(row, kNumberColumn);
    QStyleOptionViewItem option;
    // The option is filled like the list's own item drawing, so subElementRect gives the rectangle
    // where the check box actually sits.
    option.initFrom(list->viewport());
    option.rect = list->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    option.widget = list;
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    const bool before = ticked(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    return ticked(row) != before;
}

void EndToEndTest::openRow(int row) {
    ChapterList* list = f().list();
    // A single click comes before the double click, as a user's would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, f().rowPoint(row));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, f().rowPoint(row));
}

// Connected after the window's own handler, so each sample sees what that tick has just shown.
void EndToEndTest::watchBatch() {
    m_samples = {};
    connect(timer(), &QTimer::timeout, &f().window(), [this] {
        const QString shown = caption("标签3");
        // The label reads "线程：" followed by a number. The prefix is cut off, so "线程：4" gives 4,
        // and anything that is not a number gives 0.
        const int workers = shown.mid(QStringLiteral("线程：").size()).toInt();
        ++m_samples.ticks;
        m_samples.mostWorkers = std::max(m_samples.mostWorkers, workers);
        // Workers running while all three commands are clickable means the lock-out failed on this
        // tick.
        if (workers > 0 && batchCommandsEnabled()) {
            m_samples.commandsOpenWhileBusy = true;
        }
    });
}

QString EndToEndTest::caption(const char* name) const {
    // The name is looked up as a label first, then as a button.
    if (const auto* label = f().find<QLabel>(name)) {
        return label->text();
    }
    return f().find<QPushButton>(name)->text();
}

QTimer* EndToEndTest::timer() const {
    return f().window().findChild<QTimer*>(QStringLiteral("时钟1"));
}

int EndToEndTest::rowCount() const {
    return f().list()->topLevelItemCount();
}

Text EndToEndTest::cell(int row, int column) const {
    const QTreeWidgetItem* item = f().list()->topLevelItem(row);
    // A row that does not exist reads as empty text.
    return item ? ToText(item->text(column)) : Text();
}

bool EndToEndTest::ticked(int row) const {
    return f().list()->rowTicked(row);
}

Text EndToEndTest::shownChapter() const {
    return ToTextLines(f().find<ClearingTextEdit>("编辑框2")->toPlainText());
}

bool EndToEndTest::batchCommandsEnabled() const {
    for (const char* name : {"按钮1", "按钮9", "按钮4"}) {
        if (!f().find<QPushButton>(name)->isEnabled()) {
            return false;
        }
    }
    return true;
}

void EndToEndTest::expectBookListed(const demo::DemoBook& book) {
    QCOMPARE(rowCount(), book.chapterCount());
    for (int row = 0; row < book.chapterCount(); ++row) {
        QCOMPARE(cell(row, kNumberColumn), DecimalText(row + 1));
        QCOMPARE(cell(row, kTitleColumn), book.chapterTitles()[row]);
        QCOMPARE(cell(row, kStatusColumn), Gbk("待下载"));
        QVERIFY(ticked(row));
    }
    QCOMPARE(f().state().ChapterUrls, site().chapterAddresses());
}

// The chapter as the site's source text has it, the title line added only when it lacks one.
Text EndToEndTest::expectedViewerText(int row) const {
    const Text& title = site().book().chapterTitles()[row];
    const Text text = site().book().chapterText(row);
    // The title is prepended with CRLF only when it appears nowhere in the chapter text.
    return FindText(text, title) == -1 ? title + "\r\n" + text : text;
}

Text EndToEndTest::expectedBookFile(const std::vector<int>& tickedRows) const {
    // The book is the title line, then each ticked chapter as its title line, its viewer text and
    // a closing CRLF.
    Text book = site().book().title() + "\r\n";
    for (int row : tickedRows) {
        book += site().book().chapterTitles()[row] + "\r\n" + expectedViewerText(row) + "\r\n";
    }
    return book;
}

Text EndToEndTest::bookFile() const {
    // The file name is the book title converted to UTF-8 plus ".txt", in the window's output
    // directory.
    const auto name = ConvertGbkToUtf8(site().book().title()) + ".txt";
    return ReadFile(f().window().outputDirectory() / name);
}

QString EndToEndTest::closingMessage() const {
    return QStringLiteral("《") + ToQString(site().book().title()) +
           QStringLiteral("》下载完毕，合并完成！");
}

void EndToEndTest::initTestCase() {
    InitWeb();
    // A filter on the application sees the boxes of every window.
    qApp->installEventFilter(&m_messages);
}

void EndToEndTest::cleanupTestCase() {
    qApp->removeEventFilter(&m_messages);
}

void EndToEndTest::init() {
    // Counts start from zero in each test.
    m_messages.clear();
    m_samples = {};
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(f().isActive());
}

void EndToEndTest::cleanup() {
    // The window goes first, while the site it may still be talking to exists.
    m_fixture.reset();
    m_site.reset();
}

} // namespace quill::testing

QTEST_MAIN(quill::testing::EndToEndTest)
