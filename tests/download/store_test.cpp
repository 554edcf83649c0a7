/*
 * Tests the chapter store that a batch keeps beside its output. Each chapter fetched whole is kept
 * in a folder for its book, and that folder depends on the list address. A restart, a new parse or
 * a changed filter can then rebuild the book from the kept chapters without fetching them again. A
 * chapter that failed, held no text, or whose file was spoiled is not kept, so the next batch
 * fetches it again. StoreTest sets the list address once, and its helpers rebuild the expected
 * book and repeat a parse.
 */
#include <fstream>
#include <ostream>

#include "content/text_cleanup.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "download/chapter_store.h"
#include "download_fixture.h"

namespace quill::testing {
namespace {

// Batches over a list that names its book: its chapters are kept across lists and runs.
class StoreTest : public DownloadTest {
  protected:
    // The store depends on this address, so every batch in a test finds what earlier batches kept
    // under it.
    StoreTest() { m_state.ListAddress = m_server.url("/book/"); }

    // Builds the expected book: the title line, then each chapter in the given order, laid out by
    // StoredChapter with its body unfiltered.
    Text bookOf(const std::vector<int>& chapters) const {
        Text book = m_state.BookTitle + "\r\n";
        for (int n : chapters) {
            book += StoredChapter(n, ChapterBody(n));
        }
        return book;
    }

    // What a new parse of the same list does: fresh rows, then the stored ones marked.
    void parseAgain() {
        ++m_state.ListGeneration;
        m_controls.fillRows(m_state.ChapterTitles);
        ShowStoredRows(m_context);
    }

    ChapterStore store() const { return ChapterStore(m_output, m_state); }
    Text status(int row) const { return m_controls.cellText(row, kStatusColumn); }
};

// The program's state dropped and built anew over the same output directory, as after a
// restart; the site has grown by three chapters meanwhile.
TEST_F(StoreTest, afterARestart_onlyTheNewChaptersAreFetched) {
    // The first run fetches chapters 1 to 5 and keeps each of them on disk.
    listChapters(5);
    ASSERT_TRUE(runBatch());

    // Only the title, the list address and the output directory are carried over, so any row found
    // stored must come from the files the first run left.
    SharedState state;
    state.BookTitle = m_state.BookTitle;
    state.ListAddress = m_state.ListAddress;
    MemoryControls controls;
    DownloadContext context{state, controls, m_output};
    for (int n = 1; n <= 8; ++n) {
        // Chapters 6 to 8 are served on gated routes. They stay held while the progress caption is
        // read, so the caption shows 5 of 8 done.
        state.ChapterUrls.push_back(
            m_server.url((n <= 5 ? "/chapter/" : "/gated/") + std::to_string(n)));
        state.ChapterTitles.push_back(ChapterTitle(n));
    }
    controls.fillRows(state.ChapterTitles);
    ShowStoredRows(context);
    for (int row = 0; row < 8; ++row) {
        // ShowStoredRows marks rows 0 to 4 "下载完成" before any fetch, and it leaves the three new
        // rows "待下载".
        EXPECT_EQ(controls.cellText(row, kStatusColumn), Gbk(row < 5 ? "下载完成" : "待下载"))
            << "row " << row;
    }

    StartDownload(context);
    ShowProgress(context);
    EXPECT_EQ(controls.caption(Caption::ListLabel), m_state.BookTitle + Gbk("--已完成5/8"));
    m_gate.open();
    ASSERT_TRUE(WaitUntil(
        kBatchDeadline, [&] { return controls.batchCommandsEnabled(); },
        [&] { ShowProgress(context); }));

    // Each route is requested once in total. The five stored chapters come from disk, and only 6
    // to 8 are fetched by this batch.
    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2, 3, 4, 5, 6, 7, 8}));
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(requestsFor((n <= 5 ? "/chapter/" : "/gated/") + std::to_string(n)), 1)
            << "chapter " << n;
    }
}

TEST_F(StoreTest, newFilterRule_rewritesEveryChapterWithoutARequest) {
    listChapters(3);
    ASSERT_TRUE(runBatch());

    // The filter is applied to the kept text when the book is rebuilt. A request count of 1 for
    // each chapter shows that the second batch fetched nothing.
    m_controls.setFilter(true, Gbk("春眠"));
    parseAgain();
    ASSERT_TRUE(runBatch());

    Text expected = m_state.BookTitle + "\r\n";
    for (int n = 1; n <= 3; ++n) {
        expected += StoredChapter(n, ReplaceText(ChapterBody(n), Gbk("春眠"), ""));
        EXPECT_EQ(requestsFor("/chapter/" + std::to_string(n)), 1) << "chapter " << n;
    }
    EXPECT_EQ(ReadFile(bookPath()), expected);
}

// A row whose chapter was not read whole, or held no text, is not kept: the next "下载" tries
// it again, and only it.
struct UnreadRowCase {
    // Each case names the route that serves row 1, which holds chapter 2, and the status that row
    // must show after the first batch.
    const char* name;
    std::string route;
    const char* status;
};

// Gives gtest a readable name when it prints a parameter of this type.
std::ostream& operator<<(std::ostream& out, const UnreadRowCase& c) {
    return out << c.name;
}

class UnreadRowTest : public StoreTest, public ::testing::WithParamInterface<UnreadRowCase> {};

TEST_P(UnreadRowTest, isNotStoredAndIsFetchedByTheNextDownload) {
    const UnreadRowCase& c = GetParam();
    listChapters(3);
    // With setFlaky(true) this route does not give chapter 2 in the first batch. After
    // setFlaky(false) it does, as the second batch shows.
    setChapterRoute(1, c.route);
    setFlaky(true);
    ASSERT_TRUE(runBatch());
    ASSERT_EQ(status(1), Gbk(c.status));
    ASSERT_EQ(m_controls.messages().size(), 1u);
    EXPECT_EQ(m_controls.messages()[0].text, Gbk("《测试之书》合并完成，1章下载失败：第2章"));
    // A closing message that names a failure carries 0 milliseconds, unlike the success message
    // that closes after 1000.
    EXPECT_EQ(m_controls.messages()[0].milliseconds, 0);
    EXPECT_EQ(store().get(m_state.ChapterUrls[1]), std::nullopt);
    // The first batch may try the route more than once, so the check below counts exactly one more
    // request from this point.
    const int firstTries = requestsFor(c.route + "2");

    setFlaky(false);
    parseAgain();
    EXPECT_EQ(status(1), Gbk("待下载"));
    ASSERT_TRUE(runBatch());

    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2, 3}));
    EXPECT_EQ(requestsFor(c.route + "2"), firstTries + 1);
    EXPECT_EQ(requestsFor("/chapter/1"), 1);
    EXPECT_EQ(requestsFor("/chapter/3"), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnreadRowTest,
                         ::testing::Values(UnreadRowCase{"Failed", "/flaky/", "下载失败"},
                                           UnreadRowCase{"WithoutText", "/fickle/", "无正文"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored file that a crash or a disk has spoiled counts as not stored.
struct SpoiledStoreCase {
    const char* name;
    // Takes the whole stored file and returns the damaged bytes that are written over it.
    Text (*spoil)(const Text& whole);
};

std::ostream& operator<<(std::ostream& out, const SpoiledStoreCase& c) {
    return out << c.name;
}

class SpoiledStoreTest : public StoreTest,
                         public ::testing::WithParamInterface<SpoiledStoreCase> {};

TEST_P(SpoiledStoreTest, chapterIsFetchedAgain) {
    listChapters(3);
    ASSERT_TRUE(runBatch());
    // Row 1's kept file, which holds chapter 2.
    const auto file = store().chapterPath(m_state.ChapterUrls[1]);
    const Text whole = ReadFile(file);
    ASSERT_FALSE(whole.empty());
    // Truncates the file and writes the spoiled bytes, as a crash or a disk fault would leave
    // them.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << GetParam().spoil(whole);

    parseAgain();
    EXPECT_EQ(status(0), Gbk("下载完成"));
    EXPECT_EQ(status(1), Gbk("待下载"));
    ASSERT_TRUE(runBatch());

    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2, 3}));
    EXPECT_EQ(requestsFor("/chapter/1"), 1);
    EXPECT_EQ(requestsFor("/chapter/2"), 2);
    // The refetch writes the file again, byte for byte as it was before the damage.
    EXPECT_EQ(ReadFile(file), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpoiledStoreTest,
    ::testing::Values(
        SpoiledStoreCase{"Emptied", [](const Text&) { return Text(); }},
        SpoiledStoreCase{"CutInTheHeader", [](const Text& whole) { return whole.substr(0, 12); }},
        SpoiledStoreCase{"CutInTheText",
                         [](const Text& whole) { return whole.substr(0, whole.size() - 1); }},
        SpoiledStoreCase{"TextAltered",
                         [](const Text& whole) {
                             Text spoiled = whole;
                             // Flipping the low bit of one byte keeps the length unchanged, so
                             // only a check of the content can see the damage.
                             spoiled[spoiled.size() - 3] ^= 0x01;
                             return spoiled;
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, twoBooksWithTheSameChapterAddresses_stayApart) {
    listChapters(2);
    ASSERT_TRUE(runBatch());
    const ChapterStore first = store();

    // The chapter addresses stay the same while the list address changes. Row 0 must then read
    // "待下载", because nothing from the first book is found.
    m_state.ListAddress = m_server.url("/other-book/");
    parseAgain();
    EXPECT_EQ(status(0), Gbk("待下载"));
    ASSERT_TRUE(runBatch());

    const ChapterStore second = store();
    EXPECT_NE(first.folder(), second.folder());
    for (int row = 0; row < 2; ++row) {
        const Text& address = m_state.ChapterUrls[row];
        // Each chapter is fetched twice, once for each book, and each book's store keeps its own
        // copy.
        EXPECT_EQ(requestsFor("/chapter/" + std::to_string(ChapterOfRow(row))), 2);
        EXPECT_TRUE(first.get(address).has_value()) << "row " << row;
        EXPECT_TRUE(second.get(address).has_value()) << "row " << row;
    }
    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2}));
}

TEST_F(StoreTest, bookFolder_isNamedAfterTheTitleAndKeepsItsName) {
    listChapters(1);
    ASSERT_TRUE(runBatch());
    const auto folder = store().folder();
    EXPECT_EQ(folder.parent_path(), StoreRoot(m_output));
    // rfind(prefix, 0) == 0 tests whether the name starts with the prefix: the folder name begins
    // with the book name and "_".
    EXPECT_EQ(folder.filename().string().rfind(m_bookName + "_", 0), 0u);

    // After the title changes, the store still finds the same folder, so a rename never strands
    // the chapters already kept.
    m_state.BookTitle = Gbk("改名之后");
    EXPECT_EQ(store().folder(), folder);
}

TEST_F(StoreTest, utf8Box_givesTheSameBookInUtf8) {
    listChapters(3);
    ASSERT_TRUE(runBatch());
    const Text codePageBook = ReadFile(bookPath());
    ASSERT_EQ(codePageBook, bookOf({1, 2, 3}));

    m_controls.setUtf8(true);
    ASSERT_TRUE(runBatch());

    // The second batch gives the same book converted to UTF-8. It is built from the kept chapters,
    // so the fetches do not affect this result.
    EXPECT_EQ(ReadFile(bookPath()), ConvertGbkToUtf8(codePageBook));
}

} // namespace
} // namespace quill::testing
