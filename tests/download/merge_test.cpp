/*
 * Calls MergeBook directly, with no batch before it, over temp files written by hand as <n>.txt in
 * the context's temp directory. The tests then check the book's bytes and file name, the message
 * shown and the window state. They also check how titles become file names: with a slash, empty,
 * or too long.
 */
#include <fstream>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "download_fixture.h"

namespace quill::testing {
namespace {

class MergeTest : public DownloadTest {
  protected:
    // The fixture constructor makes only the output directory, so the temp directory is made here.
    void SetUp() override { std::filesystem::create_directory(TempDirectory(m_context)); }

    void writeTempFile(int n, const Text& content) {
        // Binary mode keeps the CRLF endings exactly as given.
        std::ofstream(TempDirectory(m_context) / (std::to_string(n) + ".txt"), std::ios::binary)
            << content;
    }

    Text titleLine() const { return m_state.BookTitle + "\r\n"; }
};

TEST_F(MergeTest, existingTempFiles_areJoinedInRowOrderUpToTheRowCount) {
    // There are three rows: file 2 is absent and skipped, and file 4 lies beyond the row count and
    // is ignored.
    m_controls.fillRows(TextArray(3, "t"));
    writeTempFile(1, "one\r\n");
    writeTempFile(3, "three\r\n");
    writeTempFile(4, "beyond the list\r\n");

    MergeBook(m_context);

    EXPECT_EQ(ReadFile(bookPath()), titleLine() + "one\r\nthree\r\n");
    EXPECT_EQ(m_controls.timerPeriod(), 0);
    EXPECT_TRUE(m_controls.batchCommandsEnabled());
}

TEST_F(MergeTest, earlierBook_isOverwrittenWhole) {
    m_controls.fillRows(TextArray(1, "t"));
    // The earlier book is longer than the new one, so any leftover bytes would show.
    std::ofstream(bookPath(), std::ios::binary) << Text(4096, 'x');
    writeTempFile(1, "one\r\n");

    MergeBook(m_context);

    EXPECT_EQ(ReadFile(bookPath()), titleLine() + "one\r\n");
}

TEST_F(MergeTest, writtenBook_isAnnouncedInASelfClosingMessage) {
    // Even with no rows, the merge announces the book in a message titled "标题" that closes after
    // 1000 ms.
    MergeBook(m_context);

    const auto messages = m_controls.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Gbk("《测试之书》下载完毕，合并完成！"));
    EXPECT_EQ(messages[0].caption, Gbk("标题"));
    EXPECT_EQ(messages[0].milliseconds, 1000);
}

TEST_F(MergeTest, unwritableBook_isReportedByName) {
    // A directory at the book's path makes writing the file fail.
    std::filesystem::create_directory(bookPath()); // a directory where the file should go

    MergeBook(m_context);

    const auto messages = m_controls.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              Gbk("《测试之书》合并失败，无法写入文件：") + ConvertUtf8ToGbk(bookPath().string()));
}

TEST_F(MergeTest, titleWithParentDirectory_staysInTheOutputDirectory) {
    m_state.BookTitle = "../escaped";

    MergeBook(m_context);

    EXPECT_FALSE(std::filesystem::exists(m_root.path() / "escaped.txt"));
    // The slash becomes "_" in the file name, while the book keeps the title as it is.
    EXPECT_EQ(ReadFile(m_output / ".._escaped.txt"), "../escaped\r\n");
}

// Not a hidden ".txt" that the next untitled book would overwrite.
TEST_F(MergeTest, emptyTitle_isNamedAfterTheListAddress) {
    m_state.BookTitle.clear();
    m_state.ListAddress = "http://127.0.0.1:8808/book/1/";

    MergeBook(m_context);

    EXPECT_FALSE(std::filesystem::exists(m_output / ".txt"));
    EXPECT_EQ(ReadFile(m_output / "无标题_127.0.0.1_8808_book_1.txt"), "\r\n");
    ASSERT_EQ(m_controls.messages().size(), 1u);
    EXPECT_EQ(m_controls.messages()[0].text, Gbk("《》下载完毕，合并完成！"));
}

TEST_F(MergeTest, twoUntitledBooks_doNotOverwriteEachOther) {
    m_state.BookTitle.clear();
    m_state.ListAddress = "https://a.example/book/1/";
    MergeBook(m_context);
    m_state.ListAddress = "https://a.example/book/2/";

    MergeBook(m_context);

    // Different list addresses give different names; with no port in the address, none appears in
    // the name.
    EXPECT_EQ(ReadFile(m_output / "无标题_a.example_book_1.txt"), "\r\n");
    EXPECT_EQ(ReadFile(m_output / "无标题_a.example_book_2.txt"), "\r\n");
}

// 150 Han characters: 300 bytes in the book, 450 as a UTF-8 file name, beyond the 255 a file
// name may have.
TEST_F(MergeTest, titleTooLongForAFileName_isCutInTheNameAndKeptWholeInTheBook) {
    Text title;
    for (int i = 0; i < 150; ++i) {
        title += Gbk(i % 2 == 0 ? "长" : "书");
    }
    m_state.BookTitle = title;

    MergeBook(m_context);

    std::vector<std::filesystem::path> books;
    for (const auto& entry : std::filesystem::directory_iterator(m_output)) {
        if (entry.is_regular_file()) {
            books.push_back(entry.path().filename());
        }
    }
    ASSERT_EQ(books.size(), 1u);
    const std::string name = books[0].string();
    // 255 minus 4 for ".txt" leaves 251 bytes, room for at most 83 whole characters of 3 bytes
    // each.
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name.ends_with(".txt"));
    // Whole characters only: the name reads back as the title's first characters.
    const std::string stem = name.substr(0, name.size() - 4);
    // rfind at position 0 returns 0 only when the UTF-8 title starts with the stem.
    EXPECT_EQ(ConvertGbkToUtf8(title).rfind(stem, 0), 0u);
    // A multiple of 3 shows that no character was cut in the middle.
    EXPECT_EQ(stem.size() % 3, 0u);
    EXPECT_EQ(ReadFile(m_output / books[0]), title + "\r\n");
}

} // namespace
} // namespace quill::testing
