#pragma once

#include <filesystem>
#include <string>

namespace quill {

// Creates "小说下载" in `runDirectory` and returns it; when that place cannot take it or lies in
// the system's own directories (an installed program), creates and returns "小说下载" in
// `downloadsDirectory` instead. Failures are not reported: the first choice is returned and
// later writes simply fail.
std::filesystem::path ChooseOutputDirectory(const std::filesystem::path& runDirectory,
                                            const std::filesystem::path& downloadsDirectory);

// The download directory that the text of a user-dirs.dirs file names, "$HOME" replaced by
// `home`; `home`/Downloads when the file names none.
std::filesystem::path DownloadDirectoryIn(const std::string& userDirs,
                                          const std::filesystem::path& home);

// The user's download directory, as the desktop's user-dirs.dirs names it.
std::filesystem::path UserDownloadDirectory();

// The output directory beside the program, or in the user's download directory. The window and
// the command line share it, so both find the same books and stored chapters.
std::filesystem::path OutputDirectory();

} // namespace quill
