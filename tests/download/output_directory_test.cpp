/*
 * Checks that DownloadDirectoryIn finds the download folder in user-dirs text for the home
 * "/home/reader". An absolute XDG_DOWNLOAD_DIR value is used as it stands, and a "$HOME" one is
 * resolved under the home. Empty text, a relative value, a commented-out line, or text holding
 * only other keys each fall back to "Downloads" under the home.
 */
#include <gtest/gtest.h>

#include "download/output_directory.h"

namespace quill::testing {
namespace {

struct UserDirsCase {
    const char* name;
    const char* userDirs;
    const char* expected;
};

class DownloadDirectoryTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(DownloadDirectoryTest, userDirsText_namesTheDownloadDirectory) {
    EXPECT_EQ(DownloadDirectoryIn(GetParam().userDirs, "/home/reader"),
              std::filesystem::path(GetParam().expected));
}

// The name generator returns each case's name field, so a failure is reported under the case's
// name, such as "absolute", and not under its index.
INSTANTIATE_TEST_SUITE_P(
    UserDirs, DownloadDirectoryTest,
    ::testing::Values(
        UserDirsCase{"noFile", "", "/home/reader/Downloads"},
        UserDirsCase{"homeRelative",
                     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n",
                     "/home/reader/下载"},
        UserDirsCase{"absolute", "XDG_DOWNLOAD_DIR=\"/srv/books\"\n", "/srv/books"},
        UserDirsCase{"relativeIsIgnored", "XDG_DOWNLOAD_DIR=\"books\"\n", "/home/reader/Downloads"},
        UserDirsCase{"commentedOut", "#XDG_DOWNLOAD_DIR=\"/srv/books\"\n",
                     "/home/reader/Downloads"},
        UserDirsCase{"otherKeysOnly", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/reader/Downloads"}),
    [](const ::testing::TestParamInfo<UserDirsCase>& info) { return info.param.name; });

} // namespace
} // namespace quill::testing
