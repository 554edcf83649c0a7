/*
 * Supports the command-line tests with a demo site, the command line for the program under test
 * and runs of that program bounded by kRunBound inside a root directory. windowBook follows the
 * window's own download path without widgets: it uses MemoryControls, collects the table of
 * contents and downloads the ticked range into a fresh directory. The book it produces can then be
 * compared with what the command-line program writes. FilesBelow lists the files a run left
 * behind.
 */
#include "cli_fixture.h"

#include "core/codepage.h"
#include "core/shared_state.h"
#include "download/book_file_name.h"
#include "download/download.h"
#include "tests/support/memory_controls.h"
#include "tests/support/read_file.h"
#include "tests/support/wait_until.h"
#include "tests/web/fetch_test_support.h"
#include "toc/table_of_contents.h"

namespace quill::testing {

// Each test fixture calls this, and the name says web setup happens once.
CliTest::CliTest() {
    InitWebOnce();
}

void CliTest::startSite(int chapters, int delayMs, int port) {
    demo::SiteOptions options;
    options.book = {chapters, 10};
    options.delayMs = delayMs;
    // The previous site is destroyed before the new one is made and started on `port`.
    m_site.reset();
    m_site = std::make_unique<demo::DemoSite>(options);
    ASSERT_TRUE(m_site->start(port));
}

std::vector<std::string> CliTest::cliCommand(const std::vector<std::string>& args) const {
    // The program path comes first, followed by the arguments in order.
    std::vector<std::string> command = {QUILL_CLI_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

ProcessResult CliTest::runCli(const std::vector<std::string>& args) {
    // The program runs with the root directory as its working directory and is stopped at
    // kRunBound.
    return RunProcess(cliCommand(args), m_root.path(), kRunBound);
}

std::filesystem::path CliTest::freshDirectory(const std::string& name) const {
    const std::filesystem::path directory = m_root.path() / name;
    std::filesystem::create_directories(directory);
    return directory;
}

std::filesystem::path CliTest::bookIn(const std::filesystem::path& directory) const {
    // The book title is converted from GBK to UTF-8 for the file name, and ".txt" is appended.
    return directory / (ConvertGbkToUtf8(m_site->book().title()) + ".txt");
}

Text CliTest::windowBook(int first, int last, const Text& rules, bool utf8) {
    MemoryControls controls;
    controls.setAddress(tocAddress());
    // Filtering is enabled only when rules are given.
    controls.setFilter(!rules.empty(), rules);
    controls.setUtf8(utf8);
    SharedState state;
    AdoptTableOfContents(state, CollectTableOfContents(tocAddress(), controls), tocAddress());
    controls.fillRows(state.ChapterTitles);
    for (int row = 0; row < controls.rowCount(); ++row) {
        // Rows count from 0 and the range from 1, inclusive. first=2, last=3 ticks rows 1 and 2.
        controls.setRowTicked(row, row + 1 >= first && row + 1 <= last);
    }
    // A static counter gives each call its own directory (window1, window2, and so on) across
    // every test in the process.
    static int batches = 0;
    DownloadContext context{state, controls, freshDirectory("window" + std::to_string(++batches))};
    StartDownload(context);
    // Polls until the batch commands are enabled again, which marks the end of the download.
    // ShowProgress is called once per progress period, as the window's timer would call it.
    EXPECT_TRUE(WaitUntil(
        kRunBound, [&] { return controls.batchCommandsEnabled(); }, [&] { ShowProgress(context); },
        std::chrono::milliseconds(kProgressPeriodMilliseconds)));
    return ReadFile(context.outputDirectory / BookFileName(state));
}

std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Passing an error_code means a missing directory yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, error)) {
        if (entry.is_regular_file()) {
            // Paths are relative to `directory`, so runs in different directories can be compared.
            files.push_back(std::filesystem::relative(entry.path(), directory));
        }
    }
    return files;
}

} // namespace quill::testing
