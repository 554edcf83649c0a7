#pragma once

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/shared_state.h"
#include "download/download.h"
#include "tests/faults/fault_site.h"
#include "tests/support/gate.h"
#include "tests/support/memory_controls.h"
#include "tests/support/read_file.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wait_until.h"
#include "tests/web/fetch_test_support.h"

namespace quill::testing {

// A batch over chapters served by a misbehaving site, written to a fresh output directory.
// Row r holds chapter ChapterOfRow(r) under its title; every row starts ticked and "待下载".
class FaultBatchTest : public ::testing::Test {
  protected:
    FaultBatchTest();
    ~FaultBatchTest() override;

    void listRows(const std::vector<std::string>& paths);
    // Presses "下载" and drives the timer until the batch gives the commands back, its last
    // act. False when that took longer than `bound`.
    bool runBatch(std::chrono::milliseconds bound = kHangBound);
    // The same in two steps, for a test that acts while the batch runs.
    void startBatch();
    bool finishBatch(std::chrono::milliseconds bound = kHangBound);
    // For each row, the chapter text its worker should have stored, empty for a row that must
    // be left out: the book holds exactly the stored ones, in row order, and only they are
    // "下载完成". The `failedRows` are "下载失败", the other rows left out "待下载".
    // `failedStatus` is what the failed rows show: "下载失败", or "无正文" for pages read whole
    // without text.
    void expectBook(const std::vector<Text>& texts, const std::vector<int>& failedRows = {},
                    const char* failedStatus = "下载失败");
    void expectStatuses(const std::vector<Text>& texts, const std::vector<int>& failedRows = {},
                        const char* failedStatus = "下载失败");
    // The one closing message: the success message closes itself after a second, one that
    // names failures stays.
    void expectClosingMessage(const Text& text, int milliseconds = 1000);
    std::filesystem::path bookPath() const;

    ScopedFetchLimits m_limits{FaultLimits()};
    ScratchDirectory m_root;
    SharedState m_state;
    MemoryControls m_controls;
    DownloadContext m_context{m_state, m_controls, {}};
    // Routes that hold a reply back wait here; it opens at the latest when the test ends.
    Gate m_gate{kHangBound};
    FaultSite m_site;

  private:
    bool m_batchStarted = false;
};

} // namespace quill::testing
