/*
 * Runs a program as a child through posix_spawn, with stdin from a given file and stdout and
 * stderr sent to fresh files in a scratch directory. ChildProcess starts the child in its
 * constructor. wait then polls waitpid until the child ends or the bound passes, kills it on
 * timeout, marks it reaped and reads both files into a ProcessResult. The destructor kills and
 * reaps a child that was never waited for. RunProcess does the construct and wait in one call.
 */
#include "cli_process.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include "tests/support/read_file.h"

// Passed to posix_spawn, so the child inherits this process's environment.
extern char** environ;

namespace quill::testing {
namespace {

std::filesystem::path FreshFile(const std::filesystem::path& scratch, const char* stem) {
    // One atomic counter, shared by both stems, keeps file names distinct: the first child gets
    // stdout1.txt and stderr2.txt.
    static std::atomic<int> next{0};
    return scratch / (stem + std::to_string(++next) + ".txt");
}

} // namespace

bool ProcessResult::exitedWith(int code) const {
    // ended is false after a timeout kill, so that child counts neither as exited nor as killed.
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == code;
}

bool ProcessResult::killedBy(int signal) const {
    return ended && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

std::vector<std::string> ProcessResult::errLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::filesystem::path& scratch, const std::filesystem::path& input)
    : m_out(FreshFile(scratch, "stdout")), m_err(FreshFile(scratch, "stderr")) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // posix_spawn needs a null-terminated char* array. The pointers point into argv, which lives
    // through the spawn call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 0, 1 and 2 are opened in the child only; the parent's streams are left as they
    // are.
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // args[0] is used as a path as given, with no PATH search. On failure, m_pid -1 makes
    // started() false, and wait returns an empty result.
    if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (started() && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void ChildProcess::signal(int signal) const {
    if (started() && !m_reaped) {
        kill(m_pid, signal);
    }
}

ProcessResult ChildProcess::wait(std::chrono::milliseconds bound) {
    ProcessResult result;
    if (!started() || m_reaped) {
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + bound;
    result.ended = true;
    // WNOHANG returns 0 while the child still runs; between polls the loop sleeps 10 ms.
    while (waitpid(m_pid, &result.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            // Reaps after the kill, so no zombie is left behind.
            waitpid(m_pid, &result.status, 0);
            result.ended = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Once reaped, neither signal nor the destructor sends anything to this pid again.
    m_reaped = true;
    result.out = ReadFile(m_out);
    result.err = ReadFile(m_err);
    return result;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                         std::chrono::milliseconds bound, const std::filesystem::path& input) {
    ChildProcess child(argv, scratch, input);
    return child.wait(bound);
}

} // namespace quill::testing
