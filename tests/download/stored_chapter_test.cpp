/*
 * Round-trips a chapter through EncodeStoredChapter and DecodeStoredChapter. An encoding made for
 * the same list address and chapter address gives its text back, empty text included. A cut,
 * altered or lengthened file, or one encoded for another chapter or book, decodes to nullopt.
 */
#include <gtest/gtest.h>
#include <ostream>

#include "download/stored_chapter.h"

namespace quill::testing {
namespace {

const Text kList = "http://127.0.0.1:1/book/";
const Text kChapter = "http://127.0.0.1:1/book/7.html";
const Text kText = "line one\r\nline two\r\n";

struct SpoiledCase {
    const char* name;
    Text bytes;
};

std::ostream& operator<<(std::ostream& out, const SpoiledCase& c) {
    return out << c.name;
}

Text Whole() {
    return EncodeStoredChapter(kList, kChapter, kText);
}

// Flips the low bit of the byte fromEnd places before the end. The length is unchanged, so
// decoding has to check the content and not only the size.
Text WithByteChanged(std::size_t fromEnd) {
    Text bytes = Whole();
    bytes[bytes.size() - fromEnd] ^= 0x01;
    return bytes;
}

TEST(StoredChapterTest, wholeFile_givesItsTextBack) {
    EXPECT_EQ(DecodeStoredChapter(Whole(), kList, kChapter), kText);
    // Empty text decodes to an empty Text and not to nullopt, so an empty chapter stays distinct
    // from one that is not stored.
    EXPECT_EQ(DecodeStoredChapter(EncodeStoredChapter(kList, kChapter, ""), kList, kChapter),
              Text());
}

class SpoiledFileTest : public ::testing::TestWithParam<SpoiledCase> {};

TEST_P(SpoiledFileTest, readsAsNotStored) {
    EXPECT_EQ(DecodeStoredChapter(GetParam().bytes, kList, kChapter), std::nullopt);
}

// OtherChapter and OtherBook are whole, valid encodings. They fail only because the addresses
// passed to the decode differ from the ones they were made with.
INSTANTIATE_TEST_SUITE_P(
    Files, SpoiledFileTest,
    ::testing::Values(SpoiledCase{"Empty", ""},
                      SpoiledCase{"CutInTheText", Whole().substr(0, Whole().size() - 1)},
                      SpoiledCase{"CutInTheHeader", Whole().substr(0, 10)},
                      SpoiledCase{"TextAltered", WithByteChanged(3)},
                      SpoiledCase{"TextLonger", Whole() + "x"},
                      SpoiledCase{"OtherChapter", EncodeStoredChapter(kList, kList + "8", kText)},
                      SpoiledCase{"OtherBook", EncodeStoredChapter(kList + "2/", kChapter, kText)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill::testing
