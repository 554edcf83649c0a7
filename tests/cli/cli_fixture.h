#pragma once

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "cli_process.h"
#include "core/text.h"
#include "tests/support/scratch_directory.h"
#include "tools/demo_site/demo_site.h"

namespace quill::testing {

// Longer than any run of these tests takes, even under the sanitizers.
constexpr auto kRunBound = std::chrono::milliseconds(120000);

// The demo site on loopback, quillarch-cli run against it as a child process, and the window's
// batch driven in this process over the same site for comparison.
class CliTest : public ::testing::Test {
  protected:
    CliTest();

    // A fresh site; a page delay slows every answer down.
    void startSite(int chapters, int delayMs = 0, int port = 0);
    demo::DemoSite& site() { return *m_site; }
    std::string tocAddress() const { return m_site->tocAddress(); }

    // quillarch-cli with `args`, run to its end.
    ProcessResult runCli(const std::vector<std::string>& args);
    std::vector<std::string> cliCommand(const std::vector<std::string>& args) const;
    // A fresh directory under the test's scratch directory.
    std::filesystem::path freshDirectory(const std::string& name) const;
    std::filesystem::path bookIn(const std::filesystem::path& directory) const;
    // The book the window's "下载" writes with rows `first` .. `last` (1-based) ticked and
    // `rules` (code page 936, CR LF) enabled when not empty, in UTF-8 when `utf8`.
    Text windowBook(int first, int last, const Text& rules, bool utf8 = false);

    ScratchDirectory m_root;
    std::unique_ptr<demo::DemoSite> m_site;
};

// Every regular file below `directory`, relative to it.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& directory);

} // namespace quill::testing
