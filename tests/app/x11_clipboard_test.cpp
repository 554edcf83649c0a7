// The clipboard as X11 keeps it: another client takes it between two right presses. Run on the
// xcb platform under Xvfb, with real clicks through the X server (xdotool) and xclip standing in
// for the other program.

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStyleHints>
#include <QTest>

#include "window_fixture.h"

namespace quill::testing {
namespace {

const TextArray kTitles = {"A", "B", "C"};
const TextArray kUrls = {"http://h/1.html", "http://h/2.html", "http://h/3.html"};
constexpr int kClientMs = 5000;

// Runs a client to its end while this program keeps serving X events: the client may ask
// this program for the clipboard it owns. Its output, or a note that it did not end.
QString RunClient(const QString& command, const QString& argument = {}) {
    QProcess client;
    client.start(QStringLiteral("sh"), {QStringLiteral("-c"), command, argument});
    const bool ended =
        QTest::qWaitFor([&client] { return client.state() == QProcess::NotRunning; }, kClientMs);
    if (!ended) {
        client.kill();
        client.waitForFinished(kClientMs);
        return QStringLiteral("<the client did not end>");
    }
    return QString::fromUtf8(client.readAllStandardOutput());
}

// What another X client reads from the clipboard selection.
QString ClipboardSeenByAnotherClient() {
    return RunClient(QStringLiteral("xclip -selection clipboard -o"));
}

// Another client takes the clipboard with `text`; xclip then serves it from the background
// until the next owner takes the selection away.
void AnotherClientCopies(const QString& text) {
    RunClient(QStringLiteral("printf %s \"$0\" | xclip -selection clipboard -i"), text);
}

} // namespace

class X11ClipboardTest final : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<WindowFixture> m_fixture;

    WindowFixture& f() { return *m_fixture; }

    // A real click through the X server, as a user's hand makes it: 1 left, 3 right.
    void click(const QPoint& point, int button) {
        const QPoint global = f().list()->viewport()->mapToGlobal(point);
        RunClient(QStringLiteral("xdotool mousemove %1 %2 sleep 0.1 click %3")
                      .arg(global.x())
                      .arg(global.y())
                      .arg(button));
    }
    void rightPress(const QPoint& point) { click(point, 3); }

  private slots:
    void init() {
        m_fixture = std::make_unique<WindowFixture>();
        QVERIFY(f().isActive());
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
    void cleanup() { m_fixture.reset(); }

    // The user's sequence: a row selected, then two presses a little apart over the same place,
    // each after another client took the clipboard.
    void rightPressAfterAnotherClientTookTheClipboard_copiesEveryTime_data() {
        QTest::addColumn<bool>("belowTheRows");
        QTest::newRow("onTheSelectedRow") << false;
        QTest::newRow("belowTheRows") << true;
    }
    void rightPressAfterAnotherClientTookTheClipboard_copiesEveryTime() {
        QFETCH(bool, belowTheRows);
        f().setChapters(kTitles, kUrls);
        click(f().rowPoint(1), 1);
        QTRY_COMPARE(f().list()->selectedRow(), 1);
        const QPoint place = belowTheRows ? f().belowRows() : f().rowPoint(1);

        for (const QPoint& point : {place, place + QPoint(40, 0)}) {
            AnotherClientCopies(QStringLiteral("from another program"));
            QTRY_COMPARE(ClipboardSeenByAnotherClient(), QStringLiteral("from another program"));
            // Well past the double-click interval: each is a press of its own.
            QTest::qWait(2 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
            rightPress(point);
            QTRY_COMPARE(ClipboardSeenByAnotherClient(), QString::fromStdString(kUrls[1]));
        }
    }
};

} // namespace quill::testing

QTEST_MAIN(quill::testing::X11ClipboardTest)
#include "x11_clipboard_test.moc"
