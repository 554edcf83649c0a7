#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "exit_status.h"

namespace quill::cli {

enum class Command { Toc, Chapter, Get };

// What the command line asks for. Text is as the shell gave it (UTF-8).
struct CommandLine {
    Command command = Command::Toc;
    std::string url;
    bool json = false;
    // The check boxes of the window: 转码, 预处理, UTF-8.
    bool transcode = false;
    bool preprocess = false;
    bool utf8 = false;
    // Empty: the window's output directory.
    std::filesystem::path outputDirectory;
    // 1-based list rows to tick, both included; 0 for `to` means the last row.
    int from = 1;
    int to = 0;
    // Empty: no filter rules.
    std::filesystem::path filterFile;
};

// The command to run; or, when there is nothing to run because help was printed or the line was
// refused with a one-line error, the status to exit with.
std::variant<CommandLine, ExitStatus> ReadCommandLine(int argc, const char* const* argv);

} // namespace quill::cli
