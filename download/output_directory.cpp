/*
 * Picks where books and stored chapters go: a folder beside the running program, or the same
 * folder inside the user's download directory when the first place is a system directory or cannot
 * be written. The download directory is read line by line from user-dirs.dirs in the config
 * directory.
 */
#include "output_directory.h"

#include <cstdlib>
#include <pwd.h>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "core/codepage.h"
#include "core/run_directory.h"
#include "file_bytes.h"

namespace quill {
namespace {

std::filesystem::path OutputName() {
    return PathFromText(Gbk("小说下载"));
}

bool IsWritableDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    // X_OK as well as W_OK, because creating files inside a directory also needs search
    // permission.
    return std::filesystem::is_directory(directory, error) &&
           access(directory.c_str(), W_OK | X_OK) == 0;
}

// A program installed into the system's own directories never writes beside itself, not even
// when root, who could, runs it.
bool IsSystemDirectory(const std::filesystem::path& directory) {
    const std::string path = directory.lexically_normal().string();
    for (const std::string prefix : {"/usr", "/bin", "/sbin", "/opt"}) {
        // Matching the prefix plus a slash keeps "/usrx" from counting as "/usr", while
        // "/usr/local/bin" does count.
        if (path == prefix || path.rfind(prefix + "/", 0) == 0) {
            return true;
        }
    }
    return false;
}

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    // HOME wins when it is set and non-empty; otherwise the password database decides, and "/" is
    // used when neither names a directory.
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
}

std::filesystem::path ConfigDirectory(const std::filesystem::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base-directory rules require.
    return config != nullptr && config[0] == '/' ? std::filesystem::path(config) : home / ".config";
}

// The quoted value of a line `XDG_DOWNLOAD_DIR="..."`; empty for any other line.
std::string DownloadDirValue(const std::string& line) {
    const std::string key = "XDG_DOWNLOAD_DIR=\"";
    // The size check leaves room for a closing quote. A line holding only the key, such as
    // `XDG_DOWNLOAD_DIR="`, is rejected, and its single quote is never taken for the closing one.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') {
        return {};
    }
    return line.substr(key.size(), line.size() - key.size() - 1);
}

} // namespace

std::filesystem::path ChooseOutputDirectory(const std::filesystem::path& runDirectory,
                                            const std::filesystem::path& downloadsDirectory) {
    std::error_code error;
    const std::filesystem::path beside = runDirectory / OutputName();
    if (!IsSystemDirectory(runDirectory)) {
        std::filesystem::create_directory(beside, error);
        if (IsWritableDirectory(beside)) {
            return beside;
        }
    }
    if (downloadsDirectory.empty()) {
        return beside;
    }
    const std::filesystem::path fallback = downloadsDirectory / OutputName();
    // create_directories, because the download directory itself may not exist yet.
    std::filesystem::create_directories(fallback, error);
    return IsWritableDirectory(fallback) ? fallback : beside;
}

std::filesystem::path DownloadDirectoryIn(const std::string& userDirs,
                                          const std::filesystem::path& home) {
    std::istringstream lines(userDirs);
    // The first line that yields a directory wins, and later lines are not read.
    for (std::string line; std::getline(lines, line);) {
        const std::string value = DownloadDirValue(line);
        const std::string homeVariable = "$HOME";
        if (value.rfind(homeVariable, 0) == 0) {
            // For example, "$HOME/Dl" with home "/home/a" gives "/home/a/Dl", because the
            // remainder keeps its leading slash.
            return home.string() + value.substr(homeVariable.size());
        }
        // Only an absolute path is taken; the desktop ignores anything else too.
        if (!value.empty() && value[0] == '/') {
            return value;
        }
    }
    return home / "Downloads";
}

std::filesystem::path UserDownloadDirectory() {
    const std::filesystem::path home = HomeDirectory();
    return DownloadDirectoryIn(ReadWholeFile(ConfigDirectory(home) / "user-dirs.dirs"), home);
}

std::filesystem::path OutputDirectory() {
    return ChooseOutputDirectory(RunDirectory(), UserDownloadDirectory());
}

} // namespace quill
