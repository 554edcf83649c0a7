/*
 * Runs chapter-download batches against the fixture's loopback server and checks four results: the
 * merged book file, the status cells, the messages and the state of the window afterwards. Most
 * tests call runBatch, which starts a batch and then calls ShowProgress until the batch commands
 * are enabled again. Other tests start the batch by hand and use m_gate on the /gated/ routes to
 * hold six requests in flight, so they can inspect the batch before it finishes.
 * HeldSchedulerControls forwards every call to MemoryControls, but it blocks the second rowCount
 * call until the test opens its release gate.
 */
#include <algorithm>
#include <atomic>
#include <fstream>

#include "core/codepage.h"
#include "download_fixture.h"

namespace quill::testing {
namespace {

// The test's controls, with the scheduler held back when it asks for the row count after its
// first row: the time at which a batch is not yet fully dispatched while no worker runs.
class HeldSchedulerControls final : public Controls {
  public:
    // Keeps only a reference, so the MemoryControls passed in must outlive this object; every
    // override forwards to it, and only rowCount adds behaviour.
    explicit HeldSchedulerControls(MemoryControls& inner) : m_inner(inner) {}

    Text addressText() const override { return m_inner.addressText(); }
    bool transcodeTicked() const override { return m_inner.transcodeTicked(); }
    bool preprocessTicked() const override { return m_inner.preprocessTicked(); }
    bool filterEnabled() const override { return m_inner.filterEnabled(); }
    Text filterRules() const override { return m_inner.filterRules(); }
    int rowCount() const override {
        // The count is atomic because the scheduler may ask from a thread other than the test's.
        // Only the call that makes the count 2 sets held and blocks, so each object holds the
        // scheduler at most once, and every later call passes straight through.
        if (++m_rowCountCalls == 2) {
            held = true;
            release.wait();
        }
        return m_inner.rowCount();
    }
    bool rowTicked(int row) const override { return m_inner.rowTicked(row); }
    Text cellText(int row, int column) const override { return m_inner.cellText(row, column); }
    void setCellText(int row, int column, const Text& text) override {
        m_inner.setCellText(row, column, text);
    }
    void setCaption(Caption caption, const Text& text) override {
        m_inner.setCaption(caption, text);
    }
    void setTimerPeriod(int milliseconds) override { m_inner.setTimerPeriod(milliseconds); }
    void setBatchCommandsEnabled(bool enabled) override {
        m_inner.setBatchCommandsEnabled(enabled);
    }
    void showTimedMessage(const Text& text, const Text& caption, int milliseconds) override {
        m_inner.showTimedMessage(text, caption, milliseconds);
    }

    // Set before the wait begins, so a test that reads it as true knows the scheduler is blocked
    // or about to block; it is mutable because rowCount is const.
    mutable std::atomic<bool> held{false};
    // The test opens it to let the scheduler go on.
    mutable Gate release{kBatchDeadline};

  private:
    MemoryControls& m_inner;
    mutable std::atomic<int> m_rowCountCalls{0};
};

class BatchTest : public DownloadTest {
  protected:
    // Every book starts with this line: the title as stored in the state, followed by CRLF.
    Text titleLine() const { return m_state.BookTitle + "\r\n"; }

    // Builds the expected book for the given chapter numbers, in the order given; for {1, 2, 4, 5}
    // it is the title line, then StoredChapter of chapters 1, 2, 4 and 5.
    Text bookOf(const std::vector<int>& chapters) const {
        Text book = titleLine();
        for (int n : chapters) {
            book += StoredChapter(n, ChapterBody(n));
        }
        return book;
    }

    // Checks the window that a finished or stopped batch must leave: the button reads "下载" again,
    // the batch commands are enabled, the timer is off, no worker is counted and the dispatch flag
    // is cleared.
    void expectIdleWindow() {
        EXPECT_EQ(m_controls.caption(Caption::DownloadButton), Gbk("下载"));
        EXPECT_TRUE(m_controls.batchCommandsEnabled());
        EXPECT_EQ(m_controls.timerPeriod(), 0);
        EXPECT_EQ(m_state.WorkerCount.load(), 0);
        EXPECT_FALSE(m_state.DispatchFlag.load());
    }
};

// Twelve rows would expose an order by text, which puts 10, 11 and 12 before 2; the book must hold
// chapters 1 to 12 in number order.
TEST_F(BatchTest, twelveRows_giveTheBookInNumericOrder) {
    listChapters(12);

    ASSERT_TRUE(runBatch());

    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(m_controls.cellText(row, kStatusColumn), Gbk("下载完成")) << "row " << row;
    }
    ASSERT_EQ(m_controls.messages().size(), 1u);
    EXPECT_EQ(m_controls.messages()[0].text, Gbk("《测试之书》下载完毕，合并完成！"));
    expectIdleWindow();
}

// With no row ticked the batch still writes a book holding only the title line, and the rows keep
// "待下载".
TEST_F(BatchTest, nothingTicked_givesTheTitleLineAlone) {
    listChapters(3);
    for (int row = 0; row < 3; ++row) {
        m_controls.setRowTicked(row, false);
    }

    ASSERT_TRUE(runBatch());

    EXPECT_EQ(ReadFile(bookPath()), titleLine());
    EXPECT_EQ(m_controls.messages().size(), 1u);
    EXPECT_EQ(m_controls.cellText(0, kStatusColumn), Gbk("待下载"));
}

TEST_F(BatchTest, chapterThatCannotBeFetched_isLeftOutAndNamedInAMessageThatStays) {
    listChapters(5);
    // Row 2 holds chapter 3, so its address becomes /missing/3, which the server answers with a
    // 404 and no body.
    setChapterRoute(2, "/missing/");

    ASSERT_TRUE(runBatch());

    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2, 4, 5}));
    EXPECT_EQ(m_controls.cellText(2, kStatusColumn), Gbk("下载失败"));
    EXPECT_EQ(m_controls.cellText(3, kStatusColumn), Gbk("下载完成"));
    ASSERT_EQ(m_controls.messages().size(), 1u);
    // The failed chapter is named by its number in the list, 3, not by its row index, 2; a time of
    // 0 keeps the message open.
    EXPECT_EQ(m_controls.messages()[0].text, Gbk("《测试之书》合并完成，1章下载失败：第3章"));
    EXPECT_EQ(m_controls.messages()[0].milliseconds, 0);
    EXPECT_EQ(requestsFor("/missing/3"), 1); // a 404 is not tried again
}

// The rows are named as the list numbers them; past the tenth, "等" stands for the rest.
TEST_F(BatchTest, manyFailedRows_areNamedUpToTheTenth) {
    // Every chapter starts on /missing/ and only row 0 moves back to /chapter/1. With row 13
    // unticked, 13 rows run: 1 is stored and 12 fail.
    listChapters(14, "/missing/");
    setChapterRoute(0, "/chapter/");
    m_controls.setRowTicked(13, false);

    ASSERT_TRUE(runBatch());

    ASSERT_EQ(m_controls.messages().size(), 1u);
    // The failures are chapters 2 to 13; the message names the first ten, 2 to 11, and writes "等"
    // for 12 and 13.
    EXPECT_EQ(m_controls.messages()[0].text,
              Gbk("《测试之书》合并完成，12章下载失败：第2、3、4、5、6、7、8、9、10、11等章"));
    EXPECT_EQ(m_controls.cellText(13, kStatusColumn), Gbk("待下载"));
    // The caption counts against the 13 ticked rows, not the 14 listed.
    EXPECT_EQ(m_controls.caption(Caption::ListLabel), Gbk("测试之书--已完成1/13，失败12"));
}

TEST_F(BatchTest, progressCaption_countsUpAndEndsAtTheStoredAndFailedCounts) {
    // Row 0 fails at once on /missing/1 and row 7 is unticked. The other six rows wait on the
    // gate, so 7 rows are counted and six requests are in flight together.
    listChapters(8, "/gated/");
    setChapterRoute(0, "/missing/");
    m_controls.setRowTicked(7, false);
    std::vector<Text> captions;
    // Each call is one timer tick. The caption is recorded only when it differs from the last one
    // recorded, so the list holds the distinct captions in the order they were seen.
    const auto sample = [&] {
        ShowProgress(m_context);
        const Text caption = m_controls.caption(Caption::ListLabel);
        if (captions.empty() || captions.back() != caption) {
            captions.push_back(caption);
        }
    };

    StartDownload(m_context);
    ASSERT_TRUE(WaitUntil(
        kBatchDeadline, [&] { return m_mostRunning.load() == 6; }, sample));
    sample();
    // Before the gate opens, the one failure shows and nothing is stored.
    EXPECT_EQ(captions.back(), Gbk("测试之书--已完成0/7，失败1"));
    m_gate.open();
    ASSERT_TRUE(WaitUntil(
        kBatchDeadline, [&] { return m_controls.batchCommandsEnabled(); }, sample));

    EXPECT_EQ(captions.back(), Gbk("测试之书--已完成6/7，失败1"));
    EXPECT_EQ(m_controls.caption(Caption::ListLabel), Gbk("测试之书--已完成6/7，失败1"));
    // Every caption shown is a step of the count up, in order.
    std::vector<Text> steps = {Gbk("测试之书--已完成0/7")};
    for (int stored = 0; stored <= 6; ++stored) {
        steps.push_back(Gbk("测试之书--已完成") + std::to_string(stored) + Gbk("/7，失败1"));
    }
    auto step = steps.begin();
    for (const Text& caption : captions) {
        // find starts at the last match, so a caption may repeat the current step or move forward,
        // but never go back. A caption not in the list leaves the cursor at the end, and every
        // later caption fails too.
        step = std::find(step, steps.end(), caption);
        EXPECT_NE(step, steps.end()) << "out of order or unexpected: " << ConvertGbkToUtf8(caption);
    }
    EXPECT_EQ(m_controls.caption(Caption::WorkerLabel), Gbk("线程：0"));
}

// A stop asked for while six rows are in flight: those six finish and stay stored, no later
// row is fetched, and no book is written from the part that was read.
TEST_F(BatchTest, stopWhileRowsAreInFlight_keepsThemAndWritesNoBook) {
    listChapters(10, "/gated/");
    StartDownload(m_context);
    ASSERT_TRUE(WaitUntil(kBatchDeadline, [&] { return m_mostRunning.load() == 6; }));

    // The stop is set while six requests are held; the gate then opens so those six can finish.
    m_context.stopRequested = true;
    m_gate.open();
    ASSERT_TRUE(driveTimerUntil([&] { return m_controls.batchCommandsEnabled(); }));

    EXPECT_FALSE(std::filesystem::exists(bookPath()));
    EXPECT_TRUE(m_controls.messages().empty());
    for (int row = 0; row < 10; ++row) {
        // With at most six workers, rows 0 to 5 were dispatched before the stop and rows 6 to 9
        // never were. Those later rows keep "待下载", have no temp file and were never requested.
        const bool dispatched = row < 6;
        EXPECT_EQ(m_controls.cellText(row, kStatusColumn), Gbk(dispatched ? "下载完成" : "待下载"))
            << "row " << row;
        EXPECT_EQ(std::filesystem::exists(TempFilePath(m_context, row)), dispatched)
            << "row " << row;
        EXPECT_EQ(requestsFor("/gated/" + std::to_string(row + 1)), dispatched ? 1 : 0);
    }
    expectIdleWindow();
}

// Pressed again on the same list, "下载" keeps what the first batch stored and fetches only
// what is missing; the book is whole.
TEST_F(BatchTest, secondBatchOnTheSameList_fetchesOnlyTheRowsThatFailed) {
    listChapters(4);
    // Row 1 moves to /flaky/2, which answers with an empty body while flaky is on, so every
    // attempt fails.
    setChapterRoute(1, "/flaky/");
    setFlaky(true);
    ASSERT_TRUE(runBatch());
    ASSERT_EQ(m_controls.cellText(1, kStatusColumn), Gbk("下载失败"));
    // The first batch spends the whole retry budget of the fixture's quick limits on /flaky/2.
    ASSERT_EQ(requestsFor("/flaky/2"), CurrentFetchLimits().attempts);

    setFlaky(false);
    ASSERT_TRUE(runBatch());

    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2, 3, 4}));
    // The second batch asks /flaky/2 only once more and does not fetch the stored chapters 1, 3
    // and 4 again.
    EXPECT_EQ(requestsFor("/flaky/2"), CurrentFetchLimits().attempts + 1);
    for (int n : {1, 3, 4}) {
        EXPECT_EQ(requestsFor("/chapter/" + std::to_string(n)), 1) << "row " << n;
    }
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(m_controls.cellText(row, kStatusColumn), Gbk("下载完成")) << "row " << row;
    }
    ASSERT_EQ(m_controls.messages().size(), 2u);
    EXPECT_EQ(m_controls.messages()[1].text, Gbk("《测试之书》下载完毕，合并完成！"));
    // The second message is the success message, which closes itself after 1000 ms.
    EXPECT_EQ(m_controls.messages()[1].milliseconds, 1000);
}

// After the list was rebuilt, even with the same chapters, nothing of the last batch is kept.
TEST_F(BatchTest, secondBatchAfterTheListWasRebuilt_fetchesEveryRowAgain) {
    listChapters(2);
    ASSERT_TRUE(runBatch());
    // Raising the list generation marks the list as rebuilt, while the chapters and addresses stay
    // the same.
    ++m_state.ListGeneration;

    ASSERT_TRUE(runBatch());

    // Each chapter is requested once per batch, so nothing the first batch stored was reused.
    EXPECT_EQ(requestsFor("/chapter/1"), 2);
    EXPECT_EQ(requestsFor("/chapter/2"), 2);
    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2}));
}

TEST_F(BatchTest, unwritableOutput_isReportedAndNoRowMarkedDone) {
    // A parent that is a regular file stops even root from writing.
    std::ofstream(m_root.path() / "plain-file") << "x";
    // The output directory cannot be created under a regular file, so writing the book fails.
    m_context.outputDirectory = m_root.path() / "plain-file" / "output";
    listChapters(3);

    ASSERT_TRUE(runBatch());

    const auto book = m_context.outputDirectory / (m_bookName + ".txt");
    ASSERT_EQ(m_controls.messages().size(), 1u);
    EXPECT_EQ(m_controls.messages()[0].text,
              Gbk("《测试之书》合并失败，无法写入文件：") + ConvertUtf8ToGbk(book.string()));
    for (int row = 0; row < 3; ++row) {
        // A failed write leaves every row at "待下载" rather than "下载完成".
        EXPECT_EQ(m_controls.cellText(row, kStatusColumn), Gbk("待下载")) << "row " << row;
    }
    expectIdleWindow();
}

TEST_F(BatchTest, sameListDownloadedTwice_isMergedTwice) {
    listChapters(2);
    ASSERT_TRUE(runBatch());
    // With the book gone, the second batch must write it again.
    std::filesystem::remove(bookPath());

    ASSERT_TRUE(runBatch());

    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2}));
    EXPECT_EQ(m_controls.messages().size(), 2u);
}

// A row unticked since the first batch gives up its chapter: the book holds the ticked rows.
TEST_F(BatchTest, secondBatchOnTheSameList_leavesOutRowsUntickedSince) {
    listChapters(2);
    ASSERT_TRUE(runBatch());
    m_controls.setRowTicked(1, false);

    ASSERT_TRUE(runBatch());

    // The unticked row's temp file is deleted, not just left out of the book, and neither chapter
    // is fetched a second time.
    EXPECT_FALSE(std::filesystem::exists(TempFilePath(m_context, 1)));
    EXPECT_EQ(ReadFile(bookPath()), bookOf({1}));
    EXPECT_EQ(requestsFor("/chapter/1"), 1);
    EXPECT_EQ(requestsFor("/chapter/2"), 1);
}

TEST_F(BatchTest, twentyRows_neverRunMoreThanSixWorkersAtOnce) {
    // A 40 ms delay per request keeps requests overlapping, so more than six at once would show in
    // m_mostRunning.
    m_delayMs = 40;
    listChapters(20);
    int mostCounted = 0;

    StartDownload(m_context);
    ASSERT_TRUE(driveTimerUntil([&] {
        // WorkerCount is sampled on every poll to catch the highest count the timer side sees.
        mostCounted = std::max(mostCounted, m_state.WorkerCount.load());
        return m_controls.batchCommandsEnabled();
    }));

    EXPECT_LE(m_mostRunning.load(), 6);
    // More than one request at once shows that the rows really run in parallel.
    EXPECT_GT(m_mostRunning.load(), 1);
    EXPECT_LE(mostCounted, 6);
    EXPECT_EQ(
        ReadFile(bookPath()).size(),
        bookOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}).size());
}

TEST_F(BatchTest, whileAWorkerRuns_commandsStayDisabledAndNothingIsMerged) {
    listChapters(8, "/gated/");

    StartDownload(m_context);
    // These hold right after StartDownload returns, before any row completes.
    EXPECT_FALSE(m_controls.batchCommandsEnabled());
    EXPECT_EQ(m_controls.caption(Caption::DownloadButton), Gbk("下载中"));
    EXPECT_EQ(m_controls.timerPeriod(), 300);
    ASSERT_TRUE(driveTimerUntil([&] { return m_mostRunning.load() == 6; }));
    // Twenty ticks while all six workers are held must neither merge nor announce anything.
    for (int period = 0; period < 20; ++period) {
        ShowProgress(m_context);
    }
    EXPECT_TRUE(m_controls.messages().empty());
    EXPECT_FALSE(m_controls.batchCommandsEnabled());
    EXPECT_EQ(m_controls.caption(Caption::WorkerLabel), Gbk("线程：6"));

    m_gate.open();
    ASSERT_TRUE(driveTimerUntil([&] { return m_controls.batchCommandsEnabled(); }));

    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2, 3, 4, 5, 6, 7, 8}));
    expectIdleWindow();
}

TEST_F(BatchTest, lastRowNotYetDispatched_holdsTheMergeBack) {
    listChapters(3);
    // The batch runs over the wrapping controls, so its second row-count query blocks; the test
    // still reads results through m_controls.
    HeldSchedulerControls controls(m_controls);
    DownloadContext context{m_state, controls, m_output};
    const auto showProgress = [&context] { ShowProgress(context); };

    StartDownload(context);
    // The scheduler is held and no worker runs, so no worker is busy, yet dispatch is not
    // finished.
    ASSERT_TRUE(WaitUntil(kBatchDeadline,
                          [&] { return controls.held && m_state.WorkerCount.load() == 0; }));
    // Ticks in this state must not merge, because dispatch is not finished even though no worker
    // runs.
    for (int period = 0; period < 20; ++period) {
        showProgress();
    }
    EXPECT_TRUE(m_controls.messages().empty());
    EXPECT_FALSE(m_controls.batchCommandsEnabled());

    controls.release.open();
    ASSERT_TRUE(WaitUntil(
        kBatchDeadline, [&] { return m_controls.batchCommandsEnabled(); }, showProgress));
    EXPECT_EQ(ReadFile(bookPath()), bookOf({1, 2, 3}));
}

TEST_F(BatchTest, emptyList_endsAtOnceWithoutABook) {
    // With no rows listed, the batch ends without writing a book or showing a message.
    ASSERT_TRUE(runBatch());

    EXPECT_TRUE(m_controls.messages().empty());
    EXPECT_FALSE(std::filesystem::exists(bookPath()));
    expectIdleWindow();
}

} // namespace
} // namespace quill::testing
