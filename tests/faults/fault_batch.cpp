/*
 * Implements FaultBatchTest. The constructor makes an output directory under a scratch root, sets
 * the book title and site root, and points the address at the fault site's "/book/". startBatch
 * starts a download, and finishBatch drives ShowProgress until the batch commands are enabled
 * again. expectBook and expectStatuses rebuild the expected book file and row statuses from
 * per-row texts. The destructor does not let the fixture go while a batch is still running,
 * because the batch's workers use its members.
 */
#include "fault_batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/codepage.h"

namespace quill::testing {
namespace {

const char kBookName[] = "故障之书";

} // namespace

FaultBatchTest::FaultBatchTest() {
    InitWebOnce();
    m_context.outputDirectory = m_root.path() / "output";
    std::filesystem::create_directory(m_context.outputDirectory);
    // kBookName is UTF-8 in the source. The state holds the title converted to code page 936, and
    // the expected book's first line uses that form.
    m_state.BookTitle = ConvertUtf8ToGbk(kBookName);
    m_state.SiteRoot = m_site.root();
    m_controls.setAddress(m_site.url("/book/"));
}

FaultBatchTest::~FaultBatchTest() {
    // Opening the gate first lets held routes answer, so a batch blocked on them can finish.
    m_gate.open();
    if (finishBatch()) {
        return;
    }
    // Without the site every fetch fails at once, which ends any chain a worker still follows.
    m_site.stop();
    if (!finishBatch()) {
        // Its workers still use this fixture: freeing it under them would hide the fault.
        std::fputs("a download batch never ended\n", stderr);
        std::abort();
    }
}

void FaultBatchTest::startBatch() {
    m_batchStarted = true;
    StartDownload(m_context);
}

bool FaultBatchTest::finishBatch(std::chrono::milliseconds bound) {
    // No batch was started, so there is nothing to wait for and the wait counts as finished.
    if (!m_batchStarted) {
        return true;
    }
    return WaitUntil(
        bound, [this] { return m_controls.batchCommandsEnabled(); },
        [this] { ShowProgress(m_context); });
}

void FaultBatchTest::listRows(const std::vector<std::string>& paths) {
    m_state.ChapterUrls.clear();
    m_state.ChapterTitles.clear();
    for (const std::string& path : paths) {
        // The row index is the number of rows listed so far, so row r gets ChapterOfRow(r)'s
        // title.
        const int row = static_cast<int>(m_state.ChapterUrls.size());
        m_state.ChapterTitles.push_back(ChapterTitle(ChapterOfRow(row)));
        m_state.ChapterUrls.push_back(m_site.url(path));
    }
    m_controls.fillRows(m_state.ChapterTitles);
}

bool FaultBatchTest::runBatch(std::chrono::milliseconds bound) {
    startBatch();
    return finishBatch(bound);
}

void FaultBatchTest::expectBook(const std::vector<Text>& texts, const std::vector<int>& failedRows,
                                const char* failedStatus) {
    Text book = m_state.BookTitle + "\r\n";
    for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
        // An empty text leaves the row out of the book. The rows that remain keep their order.
        if (!texts[row].empty()) {
            book += StoredChapter(ChapterOfRow(row), texts[row]);
        }
    }
    EXPECT_EQ(ReadFile(bookPath()), book);
    expectStatuses(texts, failedRows, failedStatus);
}

void FaultBatchTest::expectStatuses(const std::vector<Text>& texts,
                                    const std::vector<int>& failedRows, const char* failedStatus) {
    for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
        // A row counts as failed when it appears in failedRows. Its expected text is then ignored
        // for the status.
        const bool failed = std::count(failedRows.begin(), failedRows.end(), row) == 1;
        const char* status = failed ? failedStatus : texts[row].empty() ? "待下载" : "下载完成";
        EXPECT_EQ(m_controls.cellText(row, kStatusColumn), Gbk(status)) << "row " << row;
    }
}

void FaultBatchTest::expectClosingMessage(const Text& text, int milliseconds) {
    const auto messages = m_controls.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, text);
    EXPECT_EQ(messages[0].milliseconds, milliseconds);
}

std::filesystem::path FaultBatchTest::bookPath() const {
    // The book file is named after the UTF-8 kBookName with ".txt" appended, inside the output
    // directory.
    return m_context.outputDirectory / (std::string(kBookName) + ".txt");
}

} // namespace quill::testing
