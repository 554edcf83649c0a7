/*
 * Runs quillarch-cli get as a child process against the fixture's loopback demo site, then checks
 * what it wrote to disk and to stderr. SameBookTest compares the written book, byte for byte, with
 * the book the fixture's in-process window batch writes for the same rows and rules. BadInputTest
 * checks that each bad invocation exits 2 with one stderr line and an empty output directory. The
 * other tests cover a chapter that cannot be read, the default output directory, an interrupt
 * partway through, and a second run over a grown list. For the last two, StoredChapters opens the
 * chapter store directly to see what was kept.
 */
#include <csignal>
#include <fstream>

#include "cli_fixture.h"
#include "core/codepage.h"
#include "core/shared_state.h"
#include "core/text_rules.h"
#include "download/chapter_store.h"
#include "tests/support/free_port.h"
#include "tests/support/read_file.h"
#include "tests/support/wait_until.h"
#include "tools/demo_site/demo_book.h"

namespace quill::testing {
namespace {

// Thirty rows, so that --from 3 --to 7 lies inside the list and --from 28 --to 99 runs past its
// end.
constexpr int kChapters = 30;

struct SameBookCase {
    const char* name;
    std::vector<std::string> rowOptions;
    int first;
    int last;
    const char* rulesUtf8; // one rule a line, LF; empty: no filter
    bool utf8 = false;
};

class SameBookTest : public CliTest, public ::testing::WithParamInterface<SameBookCase> {};

TEST_P(SameBookTest, get_writesTheBookTheWindowWritesForTheSameTicksAndRules) {
    const SameBookCase& tick = GetParam();
    startSite(kChapters);
    const auto output = freshDirectory("cli");
    // Each case's row options are appended after the address and -o.
    std::vector<std::string> args = {"get", tocAddress(), "-o", output.string()};
    args.insert(args.end(), tick.rowOptions.begin(), tick.rowOptions.end());
    const std::string rules = tick.rulesUtf8;
    if (!rules.empty()) {
        const auto file = m_root.path() / "rules.txt";
        // Binary mode writes the UTF-8 bytes and LF line ends exactly as given.
        std::ofstream(file, std::ios::binary) << rules;
        args.insert(args.end(), {"--filter-file", file.string()});
    }

    const ProcessResult run = runCli(args);

    ASSERT_TRUE(run.exitedWith(0)) << run.err;
    const Text book = ReadFile(bookIn(output));
    // The window takes its rules in code page 936 with CR LF. So "月\n[雨云]+\n" becomes two GBK
    // lines, each ending in CR LF, before it is passed to windowBook.
    const Text gbkRules = ReplaceText(ConvertUtf8ToGbk(rules), "\n", kCrLf);
    EXPECT_EQ(book, windowBook(tick.first, tick.last, gbkRules, tick.utf8));
    // Not two empty books: the first ticked chapter is in, the one before it is not.
    const Text bookGbk = tick.utf8 ? ConvertUtf8ToGbk(book) : book;
    const TextArray& titles = site().book().chapterTitles();
    // Titles are 0-based. With first = 3, titles[2] must be in the book and, below, titles[1] must
    // not.
    EXPECT_NE(FindText(bookGbk, titles[tick.first - 1] + kCrLf), -1);
    if (tick.first > 1) {
        EXPECT_EQ(FindText(bookGbk, titles[tick.first - 2] + kCrLf), -1);
    }
    // The filtered book must differ from the unfiltered one, which shows that the rules actually
    // removed text.
    if (!rules.empty()) {
        EXPECT_NE(book, windowBook(tick.first, tick.last, {}, tick.utf8));
    }
}

// rangePastTheEnd expects --to 99 to end at row 30. filterRules gives no --from, so it starts at
// row 1.
INSTANTIATE_TEST_SUITE_P(
    Ticks, SameBookTest,
    ::testing::Values(SameBookCase{"everyRow", {}, 1, kChapters, ""},
                      SameBookCase{"aRange", {"--from", "3", "--to", "7"}, 3, 7, ""},
                      SameBookCase{
                          "rangePastTheEnd", {"--from", "28", "--to", "99"}, 28, kChapters, ""},
                      SameBookCase{"filterRules", {"--to", "6"}, 1, 6, "月\n[雨云]+\n"},
                      SameBookCase{"utf8", {"--to", "4", "--utf8"}, 1, 4, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, chapterThatCannotBeRead_exitsOneNamingIt) {
    startSite(8);
    // ChapterPath is 0-based here: removing page 4 makes the fifth chapter fail. The message
    // reports that as 第5章, and titles[4] is left out of the book.
    site().removePage(demo::ChapterPath(4));
    const auto output = freshDirectory("cli");

    const ProcessResult run = runCli({"get", tocAddress(), "-o", output.string()});

    // Exit 1 is a partial failure: the book is still written, from the 7 chapters that were read.
    EXPECT_TRUE(run.exitedWith(1)) << run.err;
    EXPECT_NE(run.err.find("1章下载失败：第5章"), std::string::npos) << run.err;
    // Not a terminal: plain progress lines a log can keep, no line redrawn over another.
    EXPECT_NE(run.err.find("7/8 stored, 1 failed"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
    const Text book = ReadFile(bookIn(output));
    EXPECT_EQ(FindText(book, site().book().chapterTitles()[4]), -1);
    EXPECT_NE(FindText(book, site().book().chapterTitles()[5]), -1);
}

// Without -o the book goes where the window puts it: "小说下载" beside the program.
TEST_F(CliTest, getWithoutOutputDirectory_writesBesideTheProgramAsTheWindowDoes) {
    startSite(4);
    // The program is copied into a fresh bin directory, so its default output lands inside the
    // scratch tree.
    const auto run = freshDirectory("bin");
    const auto program = run / "quillarch-cli";
    std::filesystem::copy_file(QUILL_CLI_PROGRAM, program);

    // RunProcess is called directly rather than runCli, so that the copy is the program started.
    const ProcessResult get =
        RunProcess({program.string(), "get", tocAddress()}, m_root.path(), kRunBound);

    EXPECT_TRUE(get.exitedWith(0)) << get.err;
    // Rows 1..4 with no rules are every row of this 4-chapter site.
    EXPECT_EQ(ReadFile(bookIn(run / "小说下载")), windowBook(1, 4, {}));
}

// Arguments are built at run time, because the site's address and the closed port exist only after
// startSite. `said` is text that the one stderr line must contain.
struct BadInputCase {
    const char* name;
    // The arguments after "quillarch-cli", given the site's table-of-contents address, an
    // address on a closed port and a scratch directory.
    std::vector<std::string> (*args)(const std::string& toc, const std::string& closed,
                                     const std::filesystem::path& scratch);
    const char* said;
};

class BadInputTest : public CliTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, badInput_exitsTwoWithOneLineAndWritesNothing) {
    startSite(8);
    // A page with a title and text but no chapter links, used by the notATableOfContents case.
    site().addPage("/plain.html", "<html><head><title>" + Gbk("告示") + "</title></head><body><p>" +
                                      Gbk("本站维护中。") + "</p></body></html>");
    // FreePort gives a port with nothing listening on it, so this address cannot be connected to.
    const std::string closed = "http://127.0.0.1:" + std::to_string(FreePort()) + "/book/1/";
    const auto output = freshDirectory("cli");
    std::vector<std::string> args = GetParam().args(tocAddress(), closed, m_root.path());
    // Every case gets -o, so FilesBelow can check that nothing was written there.
    args.insert(args.end(), {"-o", output.string()});

    const ProcessResult run = runCli(args);

    EXPECT_TRUE(run.exitedWith(2)) << run.status;
    // Exactly one stderr line for each kind of bad input.
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(FilesBelow(output).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputTest,
    ::testing::Values(
        BadInputCase{"noScheme",
                     [](const std::string& toc, const std::string&, const std::filesystem::path&) {
                         // Cuts everything up to and including "//", leaving host, port and path
                         // with no scheme.
                         return std::vector<std::string>{"get", toc.substr(toc.find("//") + 2)};
                     },
                     "no scheme"},
        BadInputCase{"unknownScheme",
                     [](const std::string& toc, const std::string&, const std::filesystem::path&) {
                         // Replaces the first four characters with "ftp"; this relies on toc
                         // beginning with "http".
                         return std::vector<std::string>{"get", "ftp" + toc.substr(4)};
                     },
                     "unknown scheme \"ftp\""},
        BadInputCase{
            "unreachableHost",
            [](const std::string&, const std::string& closed, const std::filesystem::path&) {
                return std::vector<std::string>{"get", closed};
            },
            "cannot be read"},
        BadInputCase{"notATableOfContents",
                     [](const std::string& toc, const std::string&, const std::filesystem::path&) {
                         // Keeps everything before "/book/" (scheme, host and port) and points it
                         // at the plain page.
                         return std::vector<std::string>{"get", toc.substr(0, toc.find("/book/")) +
                                                                    "/plain.html"};
                     },
                     "lists no chapters"},
        BadInputCase{
            "missingFilterFile",
            [](const std::string& toc, const std::string&, const std::filesystem::path& scratch) {
                return std::vector<std::string>{"get", toc, "--filter-file",
                                                (scratch / "no-such-rules").string()};
            },
            "cannot read the filter file"},
        BadInputCase{
            "directoryAsFilterFile",
            [](const std::string& toc, const std::string&, const std::filesystem::path& scratch) {
                // A directory that exists is rejected with the same message as a file that does
                // not exist.
                return std::vector<std::string>{"get", toc, "--filter-file", scratch.string()};
            },
            "cannot read the filter file"},
        BadInputCase{"noAddress",
                     [](const std::string&, const std::string&, const std::filesystem::path&) {
                         return std::vector<std::string>{"get"};
                     },
                     "URL is required"},
        BadInputCase{"rangeBackwards",
                     [](const std::string& toc, const std::string&, const std::filesystem::path&) {
                         return std::vector<std::string>{"get", toc, "--from", "5", "--to", "2"};
                     },
                     "--to must not come before --from"},
        BadInputCase{"rangeBeyondTheList",
                     [](const std::string& toc, const std::string&, const std::filesystem::path&) {
                         // The site has 8 chapters, so --from 9 is refused. By contrast, --to 99
                         // in SameBookTest is accepted.
                         return std::vector<std::string>{"get", toc, "--from", "9"};
                     },
                     "the list has 8 chapters"}),
    [](const auto& info) { return std::string(info.param.name); });

// The chapters of the site's book kept in the store under `output`.
std::vector<int> StoredChapters(const demo::DemoSite& site, const std::filesystem::path& output) {
    // The store is built from this state, so it is given the book title and list address of the
    // site's book.
    SharedState state;
    state.BookTitle = site.book().title();
    state.ListAddress = site.tocAddress();
    const ChapterStore store(output, state);
    std::vector<int> stored;
    for (int chapter = 0; chapter < site.book().chapterCount(); ++chapter) {
        // Chapters are looked up by their address. Any entry found must hold the chapter's full
        // text, so a partly written chapter fails this EXPECT_EQ.
        const std::optional<Text> text = store.get(site.chapterAddresses()[chapter]);
        if (text) {
            EXPECT_EQ(*text, site.book().chapterText(chapter)) << "chapter " << chapter + 1;
            stored.push_back(chapter);
        }
    }
    // Holds 0-based chapter indexes.
    return stored;
}

TEST_F(CliTest, interruptDuringGet_keepsWholeStoredChaptersAndWritesNoBook) {
    constexpr int kSlowChapters = 40;
    // A 300 ms delay on every page keeps the 40-chapter run going long enough to interrupt it
    // partway.
    startSite(kSlowChapters, 300);
    const auto output = freshDirectory("cli");
    // ChildProcess is used rather than runCli, so the test can send a signal while the program
    // runs.
    ChildProcess cli(cliCommand({"get", tocAddress(), "-o", output.string()}), m_root.path());
    ASSERT_TRUE(cli.started());
    // Polls every 20 ms until at least one chapter is stored, so the interrupt arrives after
    // downloading has begun.
    ASSERT_TRUE(WaitUntil(
        kRunBound, [&] { return !StoredChapters(site(), output).empty(); }, {},
        std::chrono::milliseconds(20)));

    cli.signal(SIGINT);
    const ProcessResult run = cli.wait(kRunBound);

    // The program must end by SIGINT itself, not by an exit code.
    EXPECT_TRUE(run.killedBy(SIGINT)) << run.status << " " << run.err;
    ASSERT_FALSE(run.errLines().empty());
    EXPECT_NE(run.errLines().back().find("no book written"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(bookIn(output)));
    const std::vector<int> stored = StoredChapters(site(), output);
    EXPECT_FALSE(stored.empty());
    // A chapter counts as requested when the site saw at least one request for its page.
    int requested = 0;
    for (int chapter = 0; chapter < kSlowChapters; ++chapter) {
        requested += site().requestsFor(demo::ChapterPath(chapter)) > 0 ? 1 : 0;
    }
    // Every chapter asked for was stored whole; the rest of the list was left alone.
    EXPECT_EQ(static_cast<int>(stored.size()), requested);
    // Fewer than 40 requested shows that the interrupt stopped the run before the list was
    // finished.
    EXPECT_LT(requested, kSlowChapters);
}

// A scheduled update: a second run over a list that grew fetches only the chapters that are new,
// and writes the whole book.
TEST_F(CliTest, secondGetAfterTheSiteGrew_fetchesOnlyTheNewChapters) {
    startSite(12);
    // The port is kept, so the grown site answers at the same addresses, which the store looks
    // chapters up by.
    const int port = site().port();
    const auto output = freshDirectory("cli");
    ASSERT_TRUE(runCli({"get", tocAddress(), "-o", output.string()}).exitedWith(0));

    // A fresh 15-chapter site with fresh request counts. Chapters 1..12 read 0 only if the second
    // run took them from the store.
    startSite(15, 0, port);
    const ProcessResult second = runCli({"get", tocAddress(), "-o", output.string()});

    EXPECT_TRUE(second.exitedWith(0)) << second.err;
    for (int chapter = 0; chapter < 15; ++chapter) {
        EXPECT_EQ(site().requestsFor(demo::ChapterPath(chapter)), chapter < 12 ? 0 : 1)
            << "chapter " << chapter + 1;
    }
    // The book still holds all 15 chapters, the first 12 of them taken from the store.
    EXPECT_EQ(ReadFile(bookIn(output)), windowBook(1, 15, {}));
}

} // namespace
} // namespace quill::testing
