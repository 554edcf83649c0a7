/*
 * Table-driven tests of the scoring functions. Each case struct carries a name, its inputs and the
 * expected results, and the name is used both for the printed parameter and for the generated test
 * name. LCS cases run with the arguments in both orders, because the bit-parallel routine treats
 * its two sequences differently but the length must not depend on that.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "corpus_scoring.h"

namespace quill::testing {
namespace {

std::vector<std::uint32_t> Symbols(const std::string& letters) {
    // Each char becomes one symbol by its value, so distinct ASCII letters give distinct symbols.
    return std::vector<std::uint32_t>(letters.begin(), letters.end());
}

struct LcsCase {
    const char* name;
    std::string a;
    std::string b;
    std::size_t expected;
};

// Lets gtest print a failing parameter as its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const LcsCase& lcs) {
    return out << lcs.name;
}

// In LongInterleaved the best match is 100 a's followed by the last 90 b's of the second sequence,
// which gives 190 and beats the 130 b's that could be matched alone.
class LcsLengthTest : public ::testing::TestWithParam<LcsCase> {};

TEST_P(LcsLengthTest, twoSequences_giveTheirLongestCommonSubsequence) {
    EXPECT_EQ(LcsLength(Symbols(GetParam().a), Symbols(GetParam().b)), GetParam().expected);
    EXPECT_EQ(LcsLength(Symbols(GetParam().b), Symbols(GetParam().a)), GetParam().expected);
}

// The long cases cross the 64-symbol words the computation works in, carries included.
INSTANTIATE_TEST_SUITE_P(
    Cases, LcsLengthTest,
    ::testing::Values(LcsCase{"BothEmpty", "", "", 0}, LcsCase{"OneEmpty", "abc", "", 0},
                      LcsCase{"Equal", "abcd", "abcd", 4}, LcsCase{"Disjoint", "abc", "xyz", 0},
                      LcsCase{"Textbook", "ABCBDAB", "BDCABA", 4},
                      LcsCase{"Reversed", "abcde", "edcba", 1},
                      LcsCase{"RepeatsCountOnce", "aaaa", "aa", 2},
                      LcsCase{"LongEqual", std::string(200, 'a'), std::string(200, 'a'), 200},
                      LcsCase{"LongInterleaved", std::string(130, 'a') + std::string(130, 'b'),
                              std::string(70, 'b') + std::string(100, 'a') + std::string(90, 'b'),
                              190},
                      LcsCase{"LongPeriodic",
                              [] {
                                  // "abc" repeated 150 times is 450 symbols spread over eight
                                  // words. Against 300 b's followed by 300 c's, the best match
                                  // takes the b's of the first k periods and the c's from period k
                                  // on, which is 151 for any k.
                                  std::string s;
                                  for (int i = 0; i < 150; ++i) {
                                      s += "abc";
                                  }
                                  return s;
                              }(),
                              std::string(300, 'b') + std::string(300, 'c'), 151}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChapterCase {
    const char* name;
    const char* gold;
    const char* found;
    double recall;
    double precision;
};

std::ostream& operator<<(std::ostream& out, const ChapterCase& chapter) {
    return out << chapter.name;
}

class ChapterScoreTest : public ::testing::TestWithParam<ChapterCase> {};

// Expected ratios come from Han character counts. HalfMissing keeps 2 of 4 gold characters, so
// recall is 0.5. NavigationAdded adds 2 non-gold characters to 2 gold ones, so precision is 0.5.
// The reversed text in OrderCounts has a common subsequence of only 1 of 4 characters.
TEST_P(ChapterScoreTest, hanCharacters_scoreInOrder) {
    const TextScore score = ScoreChapterText(GetParam().gold, GetParam().found);
    // The expected values are 0, 1 or exact binary fractions, so comparing within a few ULPs
    // cannot reject a correct result.
    EXPECT_DOUBLE_EQ(score.recall, GetParam().recall);
    EXPECT_DOUBLE_EQ(score.precision, GetParam().precision);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterScoreTest,
    ::testing::Values(ChapterCase{"SpacesAndLineBreaksIgnored", "甲乙\n丙丁",
                                  " 甲 乙\r\n\u3000丙丁\u00a0", 1, 1},
                      ChapterCase{"PunctuationAndMarkupIgnored", "甲，乙。", "<p>甲乙</p>!", 1, 1},
                      ChapterCase{"HalfMissing", "甲乙丙丁", "甲乙", 0.5, 1},
                      ChapterCase{"NavigationAdded", "甲乙", "甲乙目录", 1, 0.5},
                      ChapterCase{"OrderCounts", "甲乙丙丁", "丁丙乙甲", 0.25, 0.25},
                      ChapterCase{"NothingFound", "甲乙", "", 0, 0},
                      ChapterCase{"MojibakeIsNoMatch", "中文", "涓枃", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
    const char* name;
    std::vector<std::string> gold;
    std::vector<std::string> found;
    double recall;
    double precision;
    bool orderKept;
};

std::ostream& operator<<(std::ostream& out, const LinkCase& links) {
    return out << links.name;
}

class LinkScoreTest : public ::testing::TestWithParam<LinkCase> {};

// In LatestBlockRepeated the leading /3 is extra, so 3 of the 4 found links are shared and
// precision is 0.75, yet /1 /2 /3 still appear in gold order. Nothing is shared in NoneFound or
// NoneShared, so the order counts as not kept.
TEST_P(LinkScoreTest, links_scoreAsSharedLinksInGoldOrder) {
    const LinkScore score = ScoreLinks(GetParam().gold, GetParam().found);
    EXPECT_DOUBLE_EQ(score.recall, GetParam().recall);
    EXPECT_DOUBLE_EQ(score.precision, GetParam().precision);
    EXPECT_EQ(score.orderKept, GetParam().orderKept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkScoreTest,
    ::testing::Values(
        LinkCase{"Same", {"/1", "/2", "/3"}, {"/1", "/2", "/3"}, 1, 1, true},
        LinkCase{"ExtraAround", {"/1", "/2"}, {"/n", "/1", "/2", "/m"}, 1, 0.5, true},
        LinkCase{"OneMissing", {"/1", "/2", "/3", "/4"}, {"/1", "/3", "/4"}, 0.75, 1, true},
        LinkCase{"Swapped", {"/1", "/2", "/3"}, {"/1", "/3", "/2"}, 1, 1, false},
        LinkCase{
            "LatestBlockRepeated", {"/1", "/2", "/3"}, {"/3", "/1", "/2", "/3"}, 1, 0.75, true},
        LinkCase{"NoneFound", {"/1"}, {}, 0, 0, false},
        LinkCase{"NoneShared", {"/1"}, {"/2"}, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill::testing
