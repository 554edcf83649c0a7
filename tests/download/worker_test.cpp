/*
 * Runs DownloadChapter for one row, as the scheduler does after reserving a worker place, and
 * checks what it leaves behind. A stored row leaves a temp file named after its chapter number,
 * holding the row's title line and the chapter text, plus a "下载完成" status. Other rows leave no
 * file and show the status their outcome calls for. SetUp lists ten chapters, makes the flaky
 * routes fail and creates the temp directory. Each case picks a route, a row and whether the row
 * is ticked.
 */
#include <ostream>

#include "core/codepage.h"
#include "download/worker_places.h"
#include "download_fixture.h"

namespace quill::testing {
namespace {

// What a worker leaves behind for its row.
enum class Outcome {
    Stored,  // a temp file and "下载完成"
    Waiting, // no file, "待下载" as before
    Failed,  // no file, "下载失败"
    NoText,  // no file, "无正文": read whole, yet without text
};

struct WorkerCase {
    const char* name;
    std::string route; // of the worker's row
    // Whether the row's box is ticked before the worker runs. An unticked row is never stored,
    // whatever its route serves.
    bool ticked;
    int row;
    Outcome outcome;
    bool titleInText; // the text already holds the title: no title line of its own
};

std::ostream& operator<<(std::ostream& out, const WorkerCase& c) {
    return out << c.name;
}

class WorkerTest : public DownloadTest, public ::testing::WithParamInterface<WorkerCase> {
  protected:
    void SetUp() override {
        // With setFlaky(true) the "/flaky/" route gives an empty chapter on every try, as the case
        // named after that expects.
        setFlaky(true);
        listChapters(10);
        // The worker writes into this directory. When it is missing, the file cannot be written,
        // as unwritableFile_leavesTheStatusWaiting shows.
        std::filesystem::create_directory(TempDirectory(m_context));
    }

    // As the scheduler does it: the place is taken before the worker runs.
    void runWorker(int row) {
        // ReserveWorkerPlace takes a place in WorkerCount, and every test then checks that the
        // count is back at 0 after the worker.
        ReserveWorkerPlace(m_state);
        DownloadChapter(m_context, row);
    }
};

TEST_P(WorkerTest, row_storesOnlyATickedNonEmptyChapter) {
    const WorkerCase& c = GetParam();
    setChapterRoute(c.row, c.route);
    m_controls.setRowTicked(c.row, c.ticked);

    runWorker(c.row);

    const int n = ChapterOfRow(c.row);
    // The file is named after the chapter number, not the row: row 9 holds chapter 10 and writes
    // "10.txt".
    const auto file = TempDirectory(m_context) / (std::to_string(n) + ".txt");
    // The place is given back on every outcome, including unticked, failed and empty rows.
    EXPECT_EQ(m_state.WorkerCount.load(), 0);
    if (c.outcome != Outcome::Stored) {
        EXPECT_FALSE(std::filesystem::exists(file));
        const char* status = c.outcome == Outcome::Failed   ? "下载失败"
                             : c.outcome == Outcome::NoText ? "无正文"
                                                            : "待下载";
        EXPECT_EQ(m_controls.cellText(c.row, kStatusColumn), Gbk(status));
        return;
    }
    const Text text = c.titleInText ? ChapterTitle(n) + Gbk("，") + ChapterBody(n)
                                    : ChapterTitle(n) + "\r\n" + ChapterBody(n);
    // For row 0 on "/chapter/", the file holds the title line, the title line again and the body,
    // each ending in "\r\n". The first is the row's line, and the other two are the page text.
    // With titleInText the page text is "title，body" instead.
    EXPECT_EQ(ReadFile(file), ChapterTitle(n) + "\r\n" + text + "\r\n");
    EXPECT_EQ(m_controls.cellText(c.row, kStatusColumn), Gbk("下载完成"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WorkerTest,
    ::testing::Values(
        WorkerCase{"FirstRowWritesFile1", "/chapter/", true, 0, Outcome::Stored, false},
        WorkerCase{"TenthRowWritesFile10", "/chapter/", true, 9, Outcome::Stored, false},
        WorkerCase{"TitleInTextAddsNoTitleLine", "/titled/", true, 4, Outcome::Stored, true},
        WorkerCase{"UntickedRowStoresNothing", "/chapter/", false, 2, Outcome::Waiting, false},
        WorkerCase{"EmptyChapterStoresNothing", "/blank/", true, 3, Outcome::NoText, false},
        WorkerCase{"UnreadableChapterIsMarkedFailed", "/missing/", true, 3, Outcome::Failed, false},
        WorkerCase{"ChapterEmptyOnEveryTryIsMarkedFailed", "/flaky/", true, 3, Outcome::Failed,
                   false},
        WorkerCase{"UnreadableUntickedRowKeepsItsStatus", "/missing/", false, 3, Outcome::Waiting,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerTest, editedTitleColumn_goesFirstAsListed) {
    // The first line is taken from the edited title cell, not from the listed chapter title.
    m_controls.setCellText(0, kTitleColumn, Gbk("改过的名字"));

    runWorker(0);

    EXPECT_EQ(ReadFile(TempFilePath(m_context, 0)),
              Gbk("改过的名字") + "\r\n" + ChapterTitle(1) + "\r\n" + ChapterBody(1) + "\r\n");
}

TEST_F(WorkerTest, existingTempFile_isReplacedWhole) {
    // The old file is longer than what the worker writes, so any bytes left over after the new
    // content would show in the comparison.
    const Text longer(4096, 'x');
    std::ofstream(TempFilePath(m_context, 0), std::ios::binary) << longer;

    runWorker(0);

    EXPECT_EQ(ReadFile(TempFilePath(m_context, 0)), StoredChapter(1, ChapterBody(1)));
}

TEST_F(WorkerTest, unwritableFile_leavesTheStatusWaiting) {
    // Without the temp directory the file cannot be opened. The row keeps "待下载", and the worker
    // still gives its place back.
    std::filesystem::remove(TempDirectory(m_context));

    runWorker(0);

    EXPECT_FALSE(std::filesystem::exists(TempFilePath(m_context, 0)));
    EXPECT_EQ(m_controls.cellText(0, kStatusColumn), Gbk("待下载"));
    EXPECT_EQ(m_state.WorkerCount.load(), 0);
}

TEST_F(WorkerTest, rowBeyondTheChapterArrays_storesNothing) {
    // Eleven rows but only ten chapter addresses and titles: row 10 has no chapter, so the worker
    // writes no file and frees its place.
    m_controls.fillRows(TextArray(11, Gbk("多出的行")));

    runWorker(10);

    EXPECT_FALSE(std::filesystem::exists(TempFilePath(m_context, 10)));
    EXPECT_EQ(m_state.WorkerCount.load(), 0);
}

} // namespace
} // namespace quill::testing
