/*
 * Creates every control of the main window at a fixed pixel position and collects the pointers in
 * a MainWidgets value. Each control gets an object name, its geometry and the window as its owning
 * parent. The two multi-line boxes also get a Song-style font and their starting text. No signal
 * is connected here, and the progress timer is created stopped.
 */
#include "main_widgets.h"

#include "chapter_list.h"
#include "edit_boxes.h"
#include "help_text.h"
#include "qt_text.h"

namespace quill {
namespace {

// Hands back the pointer it was given, keeping its type, so each helper can create, name and place
// a control in one expression.
template <typename Widget> Widget* Place(Widget* widget, const QString& name, const QRect& place) {
    widget->setObjectName(name);
    widget->setGeometry(place);
    return widget;
}

QPushButton* Button(QWidget* window, const QString& name, const QString& caption,
                    const QRect& place) {
    return Place(new QPushButton(caption, window), name, place);
}

QCheckBox* CheckBox(QWidget* window, const QString& name, const QString& caption,
                    const QRect& place) {
    return Place(new QCheckBox(caption, window), name, place);
}

QLabel* Label(QWidget* window, const QString& name, const QString& caption, const QRect& place) {
    return Place(new QLabel(caption, window), name, place);
}

// "宋体" is rarely installed on Linux; a Song-style face keeps the look. It is also the default
// face of a Chinese system, and the one whose line height lets the filter box show its three
// lines in 48 pixels.
QFont SongFont(int pixels) {
    QFont font;
    // The families are tried in order, and the first one installed is used.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
    // A pixel size, not a point size, keeps the line height fixed whatever the screen's
    // dots-per-inch setting.
    font.setPixelSize(pixels);
    return font;
}

ClearingTextEdit* ContentBox(QWidget* window) {
    auto* box = Place(new ClearingTextEdit(window), QStringLiteral("编辑框2"), {352, 64, 264, 272});
    box->setFont(SongFont(15));
    // The bar is always shown, so the text width stays the same when a long chapter arrives.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Until a chapter is shown, the box holds the usage help.
    box->setPlainText(ToQStringLines(HelpText()));
    return box;
}

ClearingTextEdit* FilterBox(QWidget* window) {
    auto* box = Place(new ClearingTextEdit(window), QStringLiteral("编辑框3"), {352, 360, 264, 48});
    box->setFont(SongFont(14));
    // A margin of 1 leaves room for the three placeholder lines within the 48-pixel height.
    box->document()->setDocumentMargin(1);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setPlainText(ToQStringLines(PlaceholderRules()));
    // The box starts disabled and holds only the placeholder rules.
    box->setEnabled(false);
    return box;
}

QTimer* ProgressTimer(QWidget* window) {
    auto* timer = new QTimer(window);
    // The timer is created with no period and is not started; it runs only once setTimerPeriod is
    // given a positive value.
    timer->setObjectName(QStringLiteral("时钟1"));
    return timer;
}

} // namespace

MainWidgets BuildMainWidgets(QWidget* window) {
    // Value-initialised, so any member not assigned below stays null.
    MainWidgets w{};
    w.addressBox = Place(new ClearingLineEdit(window), QStringLiteral("编辑框1"), {8, 8, 464, 32});
    w.parseButton =
        Button(window, QStringLiteral("按钮1"), QStringLiteral("目录解析"), {480, 8, 64, 32});
    w.transcodeBox =
        CheckBox(window, QStringLiteral("选择框2"), QStringLiteral("转码"), {552, 4, 64, 16});
    w.preprocessBox =
        CheckBox(window, QStringLiteral("选择框3"), QStringLiteral("预处理"), {552, 28, 64, 16});
    // As wide as the list below it: the caption carries a batch's progress.
    w.listLabel =
        Label(window, QStringLiteral("标签1"), QStringLiteral("章节列表"), {8, 48, 336, 16});
    w.contentLabel =
        Label(window, QStringLiteral("标签2"), QStringLiteral("内容"), {352, 48, 264, 16});
    // 336 pixels wide, the same as the label above it.
    w.chapterList =
        Place(new ChapterList(window), QStringLiteral("超级列表框2"), {8, 64, 336, 336});
    w.contentBox = ContentBox(window);
    w.filterLabel =
        Label(window, QStringLiteral("标签4"), QStringLiteral("正则过滤内容"), {352, 338, 80, 16});
    w.filterEnableBox =
        CheckBox(window, QStringLiteral("选择框1"), QStringLiteral("启用"), {440, 338, 56, 16});
    w.lazyPatternButton =
        Button(window, QStringLiteral("按钮7"), QStringLiteral(".*?"), {496, 340, 48, 16});
    w.spanPatternButton =
        Button(window, QStringLiteral("按钮8"), QStringLiteral("[\\S\\s]*?"), {552, 340, 56, 16});
    w.filterBox = FilterBox(window);
    w.tickAllButton =
        Button(window, QStringLiteral("按钮5"), QStringLiteral("全选"), {8, 408, 40, 24});
    w.invertButton =
        Button(window, QStringLiteral("按钮6"), QStringLiteral("反选"), {64, 408, 40, 24});
    w.reverseButton =
        Button(window, QStringLiteral("按钮9"), QStringLiteral("倒序"), {120, 408, 40, 24});
    w.workerLabel =
        Label(window, QStringLiteral("标签3"), QStringLiteral("线程："), {176, 408, 72, 24});
    w.downloadButton =
        Button(window, QStringLiteral("按钮4"), QStringLiteral("下载"), {272, 408, 48, 24});
    // In the gap right of "下载", where it moves no other control.
    w.utf8Box =
        CheckBox(window, QStringLiteral("选择框4"), QStringLiteral("UTF-8"), {328, 412, 60, 16});
    w.previousButton =
        Button(window, QStringLiteral("按钮2"), QStringLiteral("上一章"), {392, 408, 48, 24});
    w.nextButton =
        Button(window, QStringLiteral("按钮3"), QStringLiteral("下一章"), {536, 408, 48, 24});
    w.progressTimer = ProgressTimer(window);
    return w;
}

} // namespace quill
