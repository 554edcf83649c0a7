/*
 * Checks the two-way conversion between UTF-8 and the GBK code page, together with the Gbk literal
 * helper and TextFromBytes. The cases cover Han and ASCII text, characters the code page lacks,
 * malformed input on either side, long inputs, a sweep over every one- and two-byte code, and the
 * private-use blocks. In the cases shown, unreadable input becomes U+FFFD in UTF-8 and '?' in GBK,
 * and the well-formed text around it is kept. The private-use table drives both a parameterised
 * round-trip suite and a test that the blocks fill their character range exactly once.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "core/codepage.h"
#include "core/text.h"

namespace quill {
namespace {

TEST(CodePageTest, hanText_convertsBothWays) {
    // The later tests build GBK input with Gbk, so the last check pins it to the same bytes the
    // converters agree on.
    EXPECT_EQ(ConvertUtf8ToGbk("\xE4\xB8\xAD"), "\xD6\xD0");
    EXPECT_EQ(ConvertGbkToUtf8("\xD6\xD0"), "\xE4\xB8\xAD");
    // An ASCII byte before a two-byte code passes through and does not shift how the pair after it
    // is read.
    EXPECT_EQ(ConvertGbkToUtf8("a\xD6\xD0"), "a中");
    EXPECT_EQ(Gbk("下一页"), "\xCF\xC2\xD2\xBB\xD2\xB3");
}

TEST(CodePageTest, emptyAndAsciiText_passUnchanged) {
    EXPECT_EQ(ConvertUtf8ToGbk(""), "");
    EXPECT_EQ(ConvertGbkToUtf8(""), "");
    EXPECT_EQ(ConvertUtf8ToGbk("abc <div>"), "abc <div>");
}

// Each unmappable character becomes a single '?', whether it takes four or three UTF-8 bytes, and
// the ASCII letters between them are kept.
TEST(CodePageTest, characterGbkLacks_becomesQuestionMark) {
    // U+1F600 and U+0E01 (Thai) have no code page 936 form.
    EXPECT_EQ(ConvertUtf8ToGbk("a\xF0\x9F\x98\x80"
                               "b\xE0\xB8\x81"
                               "c"),
              "a?b?c");
}

TEST(CodePageTest, malformedUtf8_keepsWellFormedParts) {
    // A cut-off lead is followed by an ASCII byte: the two bytes read give one '?', and the 'b' is
    // still converted as itself.
    EXPECT_EQ(ConvertUtf8ToGbk("a\xE4\xB8"
                               "b"),
              "a?b");                                             // cut-off sequence
    EXPECT_EQ(ConvertUtf8ToGbk("\xFF\xE4\xB8\xAD"), "?\xD6\xD0"); // invalid byte
    // An overlong two-byte form is not taken as a character, so each of its bytes gives its own
    // '?'.
    EXPECT_EQ(ConvertUtf8ToGbk("\xC0\xAF"), "??");                // overlong form
    // A lead byte with nothing after it at the end of the input gives one '?' after the finished
    // character.
    EXPECT_EQ(ConvertUtf8ToGbk("\xE4\xB8\xAD\xE4"), "\xD6\xD0?"); // cut off at the end
}

TEST(CodePageTest, invalidGbk_keepsWellFormedParts) {
    // The space that cannot be a trail byte is kept after the single U+FFFD, not swallowed with
    // the lead.
    EXPECT_EQ(ConvertGbkToUtf8("a\x81\x20"
                               "b"),
              "a\xEF\xBF\xBD b");
    EXPECT_EQ(ConvertGbkToUtf8("\xD6\xD0\xD6"), "\xE4\xB8\xAD\xEF\xBF\xBD");
}

TEST(CodePageTest, leadByteWithoutTrail_leavesTheNextByte) {
    // The page holds a byte that reads as no character (0xFF), a lead byte followed by the ASCII
    // digit '9', and a lead byte at the very end.
    const Text page = Gbk("正文甲") + "\xFF" + Gbk("乙") +
                      "\x81"
                      "9" +
                      Gbk("丙") + "\x81";
    const Text expected = Gbk("正文甲") + "?" + Gbk("乙") + "?9" + Gbk("丙") + "?";
    // Through UTF-8 and back, each bad spot becomes one '?', and the '9' survives as itself rather
    // than being taken as a trail byte.
    EXPECT_EQ(ConvertUtf8ToGbk(ConvertGbkToUtf8(page)), expected);
    EXPECT_EQ(ConvertGbkToUtf8(page), "正文甲\uFFFD乙\uFFFD9丙\uFFFD");
}

TEST(CodePageTest, everyInvalidByte_isOneReplacement) {
    // With 100000 bad bytes, a long run must be neither merged nor cut short. Each bad byte gives
    // exactly one three-byte U+FFFD, and each U+FFFD then maps back to one '?'.
    const Text invalid(100000, '\xFF');
    std::string utf8Replacements;
    for (std::size_t i = 0; i < invalid.size(); ++i) {
        utf8Replacements += "\xEF\xBF\xBD";
    }
    EXPECT_EQ(ConvertGbkToUtf8(invalid), utf8Replacements);
    EXPECT_EQ(ConvertUtf8ToGbk(utf8Replacements), Text(invalid.size(), '?'));
}

TEST(CodePageTest, tagCharacters_areDropped) {
    // glibc skips U+E0000..U+E007F rather than replacing them.
    EXPECT_EQ(ConvertUtf8ToGbk("a\U000E0041b\U000E007F"), "ab");
    // U+E0080, just past the tag range, is replaced by '?' like any other unmappable character.
    EXPECT_EQ(ConvertUtf8ToGbk("a\U000E0080"), "a?");
}

TEST(CodePageTest, largeText_roundTrips) {
    Text gbk;
    // Builds 100000 copies of a two-byte character plus 'x', which is 300000 bytes that must
    // round-trip unchanged.
    for (int i = 0; i < 100000; ++i) {
        gbk += "\xD6\xD0x";
    }
    EXPECT_EQ(ConvertUtf8ToGbk(ConvertGbkToUtf8(gbk)), gbk);
}

// Texts converted for the regex engine stay converted between searches on this: a code that
// reads as a character comes back from it as the same bytes, and the character as the same
// character. (Bytes that read as no character become U+FFFD, and then "?".)
TEST(CodePageTest, everyCodeThatReadsAsACharacter_comesBackUnchanged) {
    int changed = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        // Codes below 0x100 are tried as one byte and the rest as high byte then low byte, so
        // 0xD6D0 becomes D6 D0. A low high byte such as 0x0141 yields two single-byte characters.
        const Text bytes = code < 0x100
                               ? Text(1, static_cast<char>(code))
                               : Text{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const std::string utf8 = ConvertGbkToUtf8(bytes);
        // Any code that yields a replacement anywhere in its UTF-8 is skipped, because it has no
        // round trip to keep.
        if (utf8.find(kReplacementUtf8) != std::string::npos) {
            continue;
        }
        const Text back = ConvertUtf8ToGbk(utf8);
        // A code counts as changed if its bytes differ after the round trip, or if converting them
        // again gives different UTF-8.
        if (back != bytes || ConvertGbkToUtf8(back) != utf8) {
            ++changed;
        }
    }
    EXPECT_EQ(changed, 0);
}

TEST(CodePageTest, privateUseCharacter_keepsTheTextAfterIt) {
    // The private-use character at the front must not disturb the Han text and ASCII after it, in
    // either direction.
    const Text gbk = "\xAA\xA1" + Gbk("中文字句x中");
    // The three leading bytes are what Utf8OfPrivateUse gives for U+E000.
    const std::string utf8 = "\xEE\x80\x80中文字句x中";
    EXPECT_EQ(ConvertGbkToUtf8(gbk), utf8);
    EXPECT_EQ(ConvertUtf8ToGbk(utf8), gbk);
}

// Codes that Windows maps to consecutive private-use characters: lead bytes from the high byte
// of `first` to that of `last`, each with the trail bytes from the low byte of `first` to that
// of `last` except 0x7F.
struct PrivateUseBlock {
    // Printed by operator<< and used as the instance name of the parameterised suite.
    const char* name;
    std::uint16_t first;
    std::uint16_t last;
    // Character of the first code; each later code, in lead-then-trail order, takes the next one.
    char32_t firstCharacter;
    // CodesOf does not read this. The round-trip test compares it with the character CodesOf gives
    // the final code.
    char32_t lastCharacter;
};

// Lets gtest show a failing parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const PrivateUseBlock& block) {
    return out << block.name;
}

// In table order, each block's characters continue from the previous block's last plus one, so the
// blocks run from U+E000 to U+E864.
constexpr PrivateUseBlock kPrivateUseBlocks[] = {
    {"AAA1", 0xAAA1, 0xAFFE, 0xE000, 0xE233}, {"F8A1", 0xF8A1, 0xFEFE, 0xE234, 0xE4C5},
    {"A140", 0xA140, 0xA7A0, 0xE4C6, 0xE765}, {"A2AB", 0xA2AB, 0xA2B0, 0xE766, 0xE76B},
    {"A2E3", 0xA2E3, 0xA2E4, 0xE76C, 0xE76D}, {"A2EF", 0xA2EF, 0xA2F0, 0xE76E, 0xE76F},
    {"A2FD", 0xA2FD, 0xA2FE, 0xE770, 0xE771}, {"A4F4", 0xA4F4, 0xA4FE, 0xE772, 0xE77C},
    {"A5F7", 0xA5F7, 0xA5FE, 0xE77D, 0xE784}, {"A6B9", 0xA6B9, 0xA6C0, 0xE785, 0xE78C},
    {"A6D9", 0xA6D9, 0xA6DF, 0xE78D, 0xE793}, {"A6EC", 0xA6EC, 0xA6ED, 0xE794, 0xE795},
    {"A6F3", 0xA6F3, 0xA6F3, 0xE796, 0xE796}, {"A6F6", 0xA6F6, 0xA6FE, 0xE797, 0xE79F},
    {"A7C2", 0xA7C2, 0xA7D0, 0xE7A0, 0xE7AE}, {"A7F2", 0xA7F2, 0xA7FE, 0xE7AF, 0xE7BB},
    {"A896", 0xA896, 0xA8A0, 0xE7BC, 0xE7C6}, {"A8BC", 0xA8BC, 0xA8BC, 0xE7C7, 0xE7C7},
    {"A8BF", 0xA8BF, 0xA8BF, 0xE7C8, 0xE7C8}, {"A8C1", 0xA8C1, 0xA8C4, 0xE7C9, 0xE7CC},
    {"A8EA", 0xA8EA, 0xA8FE, 0xE7CD, 0xE7E1}, {"A958", 0xA958, 0xA958, 0xE7E2, 0xE7E2},
    {"A95B", 0xA95B, 0xA95B, 0xE7E3, 0xE7E3}, {"A95D", 0xA95D, 0xA95F, 0xE7E4, 0xE7E6},
    {"A989", 0xA989, 0xA995, 0xE7E7, 0xE7F3}, {"A997", 0xA997, 0xA9A3, 0xE7F4, 0xE800},
    {"A9F0", 0xA9F0, 0xA9FE, 0xE801, 0xE80F}, {"D7FA", 0xD7FA, 0xD7FE, 0xE810, 0xE814},
    {"FE50", 0xFE50, 0xFE7E, 0xE815, 0xE843}, {"FE80", 0xFE80, 0xFEA0, 0xE844, 0xE864},
};

struct PrivateUseCode {
    Text gbk;
    // One UTF-16 unit, which is enough because every character in the table is below U+10000.
    std::u16string character;
};

// Walks the block's rectangle of codes. For example, A140..A7A0 gives leads A1..A7 (7) times
// trails 40..A0 without 7F (96), which is 672 codes. The characters run from U+E4C6 to U+E4C6+671
// = U+E765, the table's last character.
std::vector<PrivateUseCode> CodesOf(const PrivateUseBlock& block) {
    std::vector<PrivateUseCode> codes;
    char32_t next = block.firstCharacter;
    for (int lead = block.first >> 8; lead <= block.last >> 8; ++lead) {
        for (int trail = block.first & 0xFF; trail <= (block.last & 0xFF); ++trail) {
            // Skipping 0x7F does not advance `next`, so characters stay consecutive across the
            // gap.
            if (trail != 0x7F) {
                codes.push_back({{static_cast<char>(lead), static_cast<char>(trail)},
                                 std::u16string(1, static_cast<char16_t>(next++))});
            }
        }
    }
    return codes;
}

// The three UTF-8 bytes of a private-use character.
std::string Utf8OfPrivateUse(char16_t character) {
    // Packs the character as 1110xxxx 10xxxxxx 10xxxxxx, which is right only for U+0800..U+FFFF;
    // U+E000 gives EE 80 80.
    return {static_cast<char>(0xE0 | (character >> 12)),
            static_cast<char>(0x80 | ((character >> 6) & 0x3F)),
            static_cast<char>(0x80 | (character & 0x3F))};
}

class PrivateUseTest : public ::testing::TestWithParam<PrivateUseBlock> {};

TEST_P(PrivateUseTest, everyCodeOfTheBlock_roundTripsThroughItsCharacter) {
    const std::vector<PrivateUseCode> codes = CodesOf(GetParam());
    ASSERT_FALSE(codes.empty());
    // Landing exactly on the table's last character catches a wrong first, last or firstCharacter
    // entry in the block.
    EXPECT_EQ(codes.back().character, std::u16string(1, GetParam().lastCharacter));
    for (const PrivateUseCode& code : codes) {
        // Prints the code's two bytes in hex so that a failure names the code that failed.
        SCOPED_TRACE(testing::Message()
                     << std::hex << (code.gbk[0] & 0xFF) << (code.gbk[1] & 0xFF));
        const std::string utf8 = Utf8OfPrivateUse(code.character[0]);
        EXPECT_EQ(ConvertGbkToUtf8(code.gbk), utf8);
        EXPECT_EQ(ConvertUtf8ToGbk(utf8), code.gbk);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PrivateUseTest, ::testing::ValuesIn(kPrivateUseBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

// The sets remove duplicates, so 2149 distinct codes and characters mean no two blocks overlap.
// With the ends at U+E000 and U+E864 (0x865 = 2149 values), the characters fill the range with no
// gap.
TEST(CodePageTest, privateUseBlocks_coverE000ToE864Once) {
    std::set<Text> codes;
    std::set<std::u16string> characters;
    for (const PrivateUseBlock& block : kPrivateUseBlocks) {
        for (const PrivateUseCode& code : CodesOf(block)) {
            codes.insert(code.gbk);
            characters.insert(code.character);
        }
    }
    EXPECT_EQ(codes.size(), 2149u);
    // ASSERT stops the test before the set is dereferenced below if the count is off.
    ASSERT_EQ(characters.size(), 2149u);
    EXPECT_EQ(*characters.begin(), u"\uE000");
    EXPECT_EQ(*characters.rbegin(), u"\uE864");
}

TEST(BytesTest, zeroBytes_areDroppedAndTheRestKept) {
    // Zero bytes are dropped wherever they sit, the other bytes keep their order, and empty input
    // gives empty text.
    EXPECT_EQ(TextFromBytes(Bytes{0, 'a', 'b', 0, 0, 'c', 0}), "abc");
    EXPECT_EQ(TextFromBytes(Bytes{}), "");
}

} // namespace
} // namespace quill
