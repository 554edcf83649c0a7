#include "atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace quill {
namespace {

// Unique within the process, and the process id keeps two processes apart. Short, so that a
// target whose name is as long as a name may be still has one beside it.
std::filesystem::path PartPath(const std::filesystem::path& path) {
    static std::atomic<unsigned long> next{0};
    return path.parent_path() /
           ("." + std::to_string(getpid()) + "." + std::to_string(next++) + ".part");
}

bool WriteAll(int fd, const Text& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool WriteDurably(const std::filesystem::path& path, const Text& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    return close(fd) == 0 && written;
}

} // namespace

bool ReplaceFileAtomically(const std::filesystem::path& path, const Text& bytes) {
    const std::filesystem::path part = PartPath(path);
    if (WriteDurably(part, bytes) && std::rename(part.c_str(), path.c_str()) == 0) {
        return true;
    }
    std::error_code error;
    std::filesystem::remove(part, error);
    return false;
}

} // namespace quill
