#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>

#include "core/shared_state.h"
#include "download/download.h"
#include "tests/support/chapter_fixture.h"
#include "tests/support/gate.h"
#include "tests/support/local_server.h"
#include "tests/support/memory_controls.h"
#include "tests/support/read_file.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wait_until.h"
#include "tests/web/fetch_test_support.h"

namespace quill::testing {

// Longer than any batch of these tests takes, even under the sanitizers.
constexpr auto kBatchDeadline = std::chrono::seconds(60);

// A fresh output directory, a chapter site on loopback and a batch context over them. Each path
// ends in a chapter's number n:
//   /chapter/<n>  ChapterPage of ChapterBody(n)
//   /titled/<n>   the same with ChapterTitle(n) inside the text
//   /missing/<n>  a 404 without a body: a chapter that cannot be read
//   /blank/<n>    a page read whole whose chapter text is empty
//   /flaky/<n>    the /chapter/ page, or an empty body while setFlaky(true)
//   /fickle/<n>   the /chapter/ page, or the /blank/ page while setFlaky(true)
//   /gated/<n>    the /chapter/ page, held back until m_gate opens
// Every request counts towards the most requests served at once.
class DownloadTest : public ::testing::Test {
  protected:
    DownloadTest();
    ~DownloadTest() override;

    // Chapters 1 .. count in rows 0 .. count - 1, ticked and waiting, chapter n at `route` + n.
    void listChapters(int count, const std::string& route = "/chapter/");
    // Moves the chapter of `row` to `route`.
    void setChapterRoute(int row, const std::string& route);

    // Presses "下载" and drives the timer until the batch has given the commands back, its
    // last act. False when it did not end in time.
    bool runBatch();
    void setFlaky(bool flaky) { m_flaky = flaky; }
    // Requests the server has answered for `path`.
    int requestsFor(const std::string& path);
    bool driveTimerUntil(const std::function<bool()>& done);
    // Waits for the worker count of a batch to come back to 0.
    bool waitForIdleWorkers();

    std::filesystem::path bookPath() const { return m_output / (m_bookName + ".txt"); }

    ScopedFetchLimits m_limits{QuickRetryLimits()};
    ScratchDirectory m_root;
    std::filesystem::path m_output;
    std::string m_bookName = "测试之书"; // UTF-8, as the file system sees it
    SharedState m_state;
    MemoryControls m_controls;
    DownloadContext m_context{m_state, m_controls, {}};
    LocalServer m_server;
    std::atomic<int> m_running{0};
    std::atomic<int> m_mostRunning{0};
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_flaky{false};
    std::mutex m_requestsMutex;
    std::map<std::string, int> m_requests;
    Gate m_gate{kBatchDeadline};
};

} // namespace quill::testing
