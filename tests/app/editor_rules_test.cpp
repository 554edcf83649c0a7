/*
 * Unit checks, run without a window, for the text rules behind the filter box, the text-array
 * helpers and the choice of output directory. Filter text is held as a TextArray of elements, one
 * per character or line break. The tests check that splitting and joining are exact inverses, that
 * both caret measures map onto element counts, and that pattern insertion works on an empty state.
 * ByteArray and ByteList turn Text values into Qt byte arrays so QCOMPARE can compare and print
 * them.
 */
#include <fstream>

#include <QTemporaryDir>
#include <QTest>

#include "app/filter_editor.h"
#include "app/list_commands.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "download/output_directory.h"

namespace quill {
namespace {

QByteArray ByteArray(const Text& text) {
    return QByteArray::fromStdString(text);
}

QList<QByteArray> ByteList(const TextArray& texts) {
    QList<QByteArray> list;
    for (const Text& text : texts) {
        list.append(ByteArray(text));
    }
    return list;
}

} // namespace

class EditorRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives the raw bytes and the elements SplitFilterText must return. A CR LF pair is
    // one element, a lone CR or LF is its own, and the non-ASCII rows fix how bytes are grouped,
    // as their expected lists show.
    void filterText_splitsIntoElementsThatJoinBack_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("elements");
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("ascii") << QByteArray("ab") << QList<QByteArray>{"a", "b"};
        QTest::newRow("crlfIsOne") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "\r\n", "b"};
        QTest::newRow("loneCr") << QByteArray("a\rb") << QList<QByteArray>{"a", "\r", "b"};
        QTest::newRow("loneLf") << QByteArray("\n\r") << QList<QByteArray>{"\n", "\r"};
        QTest::newRow("crAtEnd") << QByteArray("a\r") << QList<QByteArray>{"a", "\r"};
        QTest::newRow("han") << ByteArray(Gbk("过滤a")) << ByteList({Gbk("过"), Gbk("滤"), "a"});
        QTest::newRow("trailByteBackslash")
            << QByteArray("\x81\x5C\\") << QList<QByteArray>{"\x81\x5C", "\\"};
        QTest::newRow("byte80Single") << QByteArray("\x80"
                                                    "a")
                                      << QList<QByteArray>{"\x80", "a"};
        QTest::newRow("leadByteLast") << QByteArray("a\xB0") << QList<QByteArray>{"a", "\xB0"};
        // The CR after the first byte is grouped with it, so the LF is left as an element of its
        // own.
        QTest::newRow("leadBeforeCr")
            << QByteArray("\xB0\r\n") << QList<QByteArray>{"\xB0\r", "\n"};
    }
    void filterText_splitsIntoElementsThatJoinBack() {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, elements);
        const TextArray split = SplitFilterText(text.toStdString());
        QCOMPARE(ByteList(split), elements);
        // Joining must give back the exact input bytes, so splitting neither drops nor adds a
        // byte.
        QCOMPARE(ByteArray(JoinTexts(split)), text);
    }

    void caretPosition_countsTheElementsBeforeIt_data() {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("count");
        // "过滤\r\nab": positions 过 1, 滤 2, CR LF 4, a 5, b 6.
        QTest::newRow("start") << 0 << 0;
        QTest::newRow("afterHan") << 2 << 2;
        // Caret 3 falls between CR and LF, so the line break is not counted yet and only 过 and 滤
        // are.
        QTest::newRow("insideLineBreak") << 3 << 2;
        QTest::newRow("afterLineBreak") << 4 << 3;
        QTest::newRow("end") << 6 << 5;
        // A caret far past the text counts all five elements.
        QTest::newRow("pastEnd") << 40 << 5;
    }
    void caretPosition_countsTheElementsBeforeIt() {
        QFETCH(int, caret);
        QFETCH(int, count);
        SharedState state;
        state.FilterChars = SplitFilterText(Gbk("过滤\r\nab"));
        state.FilterCaret = caret;
        QCOMPARE(CaretElementCount(state), count);
    }

    void qtPosition_givesTheFilterCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("caret");
        // Qt counts the break in ab\ncd as one position. Position 4, after c, becomes FilterCaret
        // 5 because the break counts two there.
        QTest::newRow("lineBreakCountsTwo") << QStringLiteral("ab\ncd") << 4 << 5;
        QTest::newRow("hanCountsOne") << QStringLiteral("过滤规则") << 3 << 3;
        // One character outside the basic plane: two UTF-16 units, one position.
        QTest::newRow("surrogatePair") << QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                            "b")
                                       << 3 << 2;
        // A position past the end gives the text's length, 2.
        QTest::newRow("beyondText") << QStringLiteral("ab") << 9 << 2;
    }
    void qtPosition_givesTheFilterCaret() {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, caret);
        QCOMPARE(FilterCaretFromQt(text, position), caret);
    }

    // A fresh SharedState has no snapshot, so the pattern comes back with nothing around it.
    void insertFilterPatternWithEmptySnapshot_givesTheCaptionAlone() {
        SharedState state;
        QCOMPARE(InsertFilterPattern(state, "[\\S\\s]*?"), Text("[\\S\\s]*?"));
    }

    void textArray_isReversedInPlace_data() {
        QTest::addColumn<QList<QByteArray>>("array");
        QTest::addColumn<QList<QByteArray>>("reversed");
        // Empty, one-element, even and odd lengths are each checked.
        QTest::newRow("none") << QList<QByteArray>{} << QList<QByteArray>{};
        QTest::newRow("one") << QList<QByteArray>{"a"} << QList<QByteArray>{"a"};
        QTest::newRow("two") << QList<QByteArray>{"a", "b"} << QList<QByteArray>{"b", "a"};
        QTest::newRow("three") << QList<QByteArray>{"a", "b", "c"}
                               << QList<QByteArray>{"c", "b", "a"};
    }
    void textArray_isReversedInPlace() {
        QFETCH(QList<QByteArray>, array);
        QFETCH(QList<QByteArray>, reversed);
        TextArray texts;
        for (const QByteArray& element : array) {
            texts.push_back(element.toStdString());
        }
        ReverseTextArray(texts);
        QCOMPARE(ByteList(texts), reversed);
    }

    // When the program's directory can hold the folder, ChooseOutputDirectory creates it there.
    // The repeated call must return the same path even though the folder now exists.
    void outputDirectory_isCreatedBesideTheProgram() {
        QTemporaryDir run;
        QTemporaryDir downloads;
        const std::filesystem::path chosen =
            ChooseOutputDirectory(run.path().toStdString(), downloads.path().toStdString());
        QCOMPARE(chosen, std::filesystem::path(run.path().toStdString()) / "小说下载");
        QVERIFY(std::filesystem::is_directory(chosen));
        QCOMPARE(ChooseOutputDirectory(run.path().toStdString(), downloads.path().toStdString()),
                 chosen);
    }

    void programsPlaceThatCannotTakeIt_fallsBackToTheDownloadDirectory() {
        QTemporaryDir run;
        QTemporaryDir downloads;
        // A file where a directory would have to be: no user can create anything inside.
        const std::filesystem::path blocked =
            std::filesystem::path(run.path().toStdString()) / "bin";
        // The temporary ofstream is closed at the end of the statement, so the file exists before
        // ChooseOutputDirectory runs.
        std::ofstream(blocked) << "x";
        const std::filesystem::path chosen =
            ChooseOutputDirectory(blocked, downloads.path().toStdString());
        // The folder has the same name as above, now placed in the download directory.
        QCOMPARE(chosen, std::filesystem::path(downloads.path().toStdString()) / "小说下载");
        QVERIFY(std::filesystem::is_directory(chosen));
    }

    // /usr/bin stands for an installed program's place. Even when the test runs as root and could
    // create the folder there, the download directory must be chosen.
    void installedProgram_writesToTheDownloadDirectoryEvenForRoot() {
        QTemporaryDir downloads;
        const std::filesystem::path installed = "/usr/bin";
        const bool existedBefore = std::filesystem::exists(installed / "小说下载");
        const std::filesystem::path chosen =
            ChooseOutputDirectory(installed, downloads.path().toStdString());
        // If the folder was absent before, removing it must find nothing, which shows the call did
        // not create it; a folder already there is left alone.
        if (!existedBefore) {
            std::error_code error;
            QVERIFY(!std::filesystem::remove(installed / "小说下载", error));
        }
        QCOMPARE(chosen, std::filesystem::path(downloads.path().toStdString()) / "小说下载");
        QVERIFY(std::filesystem::is_directory(chosen));
    }
};

} // namespace quill

// QTEST_MAIN builds a main that runs each private slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(quill::EditorRulesTest)
#include "editor_rules_test.moc"
