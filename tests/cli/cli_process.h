#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quill::testing {

// How a child process ended and what it wrote.
struct ProcessResult {
    bool ended = false; // false: it was still running at the bound and was killed
    int status = 0;     // as waitpid reports it
    std::string out;
    std::string err;

    bool exitedWith(int code) const;
    bool killedBy(int signal) const;
    // The lines of stderr, without their line breaks.
    std::vector<std::string> errLines() const;
};

// A program run as a child, its stdout and stderr going to files in `scratch`, its stdin from
// `input` (or /dev/null).
class ChildProcess final {
  public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                 const std::filesystem::path& input = "/dev/null");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    void signal(int signal) const;
    // Waits at most `bound` for the child to end; kills it if it has not.
    ProcessResult wait(std::chrono::milliseconds bound);

  private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    std::filesystem::path m_out;
    std::filesystem::path m_err;
};

// Runs the program to its end, at most `bound`.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                         std::chrono::milliseconds bound,
                         const std::filesystem::path& input = "/dev/null");

} // namespace quill::testing
