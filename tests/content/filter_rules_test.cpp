#include <chrono>
#include <gtest/gtest.h>

#include "content/filter_rules.h"
#include "core/codepage.h"
#include "tests/support/memory_controls.h"

namespace quill {
namespace {

struct FilterCase {
    const char* name;
    Text rules; // the filter box, lines joined by CR LF
    Text text;
    Text filtered;
};

std::ostream& operator<<(std::ostream& out, const FilterCase& c) {
    return out << c.name;
}

class ApplyFilterRulesTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ApplyFilterRulesTest, enabledRules_deleteWhatTheyMatch) {
    testing::MemoryControls controls;
    controls.setFilter(true, GetParam().rules);
    EXPECT_EQ(ApplyFilterRules(GetParam().text, controls), GetParam().filtered);
}

// The first line makes the alternation try every way of splitting its run of letters; the
// rule, run to its end, would delete the second line.
const Text kBacktrackingSubject = std::string(40, 'a') + "!\r\naa";

INSTANTIATE_TEST_SUITE_P(
    Table, ApplyFilterRulesTest,
    ::testing::Values(FilterCase{"emptyBox", "", "abc", "abc"},
                      FilterCase{"placeholderRules", Gbk("过滤规则1\r\n过滤规则2\r\n过滤规则3"),
                                 Gbk("正文过滤规则2正文"), Gbk("正文正文")},
                      FilterCase{"hanRule", Gbk("广告.*?。"), Gbk("正文广告：看这里。正文"),
                                 Gbk("正文正文")},
                      FilterCase{"caseIgnored", "abc", "xABCxabc", "xx"},
                      // Each rule runs on what the rules before it left.
                      FilterCase{"rulesInOrder", "ab\r\nb", "aabb", "a"},
                      FilterCase{"emptyMiddleRule", "a\r\n\r\nb", "abc", "c"},
                      FilterCase{"finalLineBreak", "a\r\nb\r\n", "abc", "c"},
                      // Rules end at CR LF only: a CR or LF of their own belongs to the rule.
                      FilterCase{"splitAtCrLfOnly", "a\r\nb", "a\rb", "\r"},
                      FilterCase{"loneLineFeedInRule", "a\nb", "a\nb x", " x"},
                      FilterCase{"multilineAnchors", "^x.*$", "x1\r\nkeep\r\nx2", "\r\nkeep\r\n"},
                      FilterCase{"rejectedRuleSkipped", "a\r\n(\r\nb", "abc", "c"},
                      FilterCase{"rejectedRuleAlone", "[z", "abc", "abc"},
                      FilterCase{"catastrophicRuleSkipped", "(a|aa)+$\r\n!", kBacktrackingSubject,
                                 std::string(40, 'a') + "\r\naa"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rules written for the VBScript/JScript engine delete what that engine deletes, where PCRE2
// would refuse the rule or read it otherwise.
INSTANTIATE_TEST_SUITE_P(
    Dialect, ApplyFilterRulesTest,
    ::testing::Values(
        FilterCase{"hyphenAfterClassEscape", R"([\w-.]+)", "a-b.c d", " "},
        FilterCase{"hyphenBeforeClassEscape", R"([a-\d]+)", "a-1 b", " b"},
        FilterCase{"hyphenBetweenClassEscapes", R"([\d-\s]+)", "1 - 2x", "x"},
        // The class is \s, "-", "a", "-" and "z": no range a to z.
        FilterCase{"hyphenAfterRefusedRange", R"([\s-a-z]+)", "a-z b", "b"},
        FilterCase{"undefinedEscapesAreLetters", R"(\a\e\g\h\i\j\k\l\m\o\p\q\y\z)",
                   "1aeghijklmopqyz2", "12"},
        FilterCase{"undefinedCapitalEscapesAreLetters", R"(\A\E\G\H\K\L\N\Q\R\U\V\X\Z)",
                   "1AEGHKLNQRUVXZ2", "12"},
        FilterCase{"undefinedEscapesInClassAreLetters", R"([\p\B\Q]+)", "xpBQx", "xx"},
        FilterCase{"verticalTabOnly", R"(a\vb|[\v])", "a\vb\v a\nb", " a\nb"},
        FilterCase{"emptyClassMatchesNothing", R"(a[]|b)", "a[]b", "a[]"},
        FilterCase{"negatedEmptyClassMatchesAnyCharacter", R"(a[^]b)", "a\nb axb a]b", "  "},
        FilterCase{"braceOpeningNoQuantifier", R"(x{,2}|{y})", "x{,2}{y}xx", "xx"},
        FilterCase{"referenceBeyondTheGroupsIsOctal", R"((a)\2)", "a\x02 a2", " a2"},
        FilterCase{"twoDigitReferenceFallsBackToOne", R"((a)\10)", "aa0 a10", " a10"},
        FilterCase{"eightAndNineAreDigits", R"(\8\9)", "89x", "x"},
        // \400 is above 0377: \40 and a "0".
        FilterCase{"octalEscapes", R"(\101\60|\400)", "A0 0x", "x"},
        FilterCase{"referenceToUnsetGroupMatchesEmpty", R"((x)?y\1)", "y xyx", " "},
        FilterCase{"forwardReferenceMatchesEmpty", R"(\1(a))", "aa", ""},
        FilterCase{"controlEscapeWithoutLetter", R"(\c1)", R"(x\c1)", "x"},
        FilterCase{"bracketInClassOpensNoPosixClass", R"([[:alpha:]]+)", "p]]x", "x"},
        // It could end a match inside a character.
        FilterCase{"singleByteEscapeStaysRefused", R"(a\Cb)", "aCb", "aCb"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rules that both engines read alike are left as they are.
INSTANTIATE_TEST_SUITE_P(
    ValidInBoth, ApplyFilterRulesTest,
    ::testing::Values(FilterCase{"groupAndQuantifier", Gbk(R"(第(\d{1,3})章)"), Gbk("第12章正文"),
                                 Gbk("正文")},
                      FilterCase{"backReference", R"((\w)\1)", "aab", "b"},
                      FilterCase{"escapedHyphenInClass", R"([\w\-.]+)", "a-b.c d", " "},
                      FilterCase{"rangeInClass", "[a-c]+", "abcd", "d"},
                      FilterCase{"negatedClass", "[^<>]+", "<a>", "<>"},
                      FilterCase{"hexAndUnicodeEscapes", R"(\x41\u4e2d)", Gbk("A中B"), "B"},
                      FilterCase{"classEscapesAndWordBoundary", R"(\d\s\w\b)", "1 a b", " b"},
                      FilterCase{"controlLetter", R"(a\cJ)", "a\nb", "b"},
                      FilterCase{"lookahead", "a(?=b)", "abac", "bac"},
                      FilterCase{"lazyAfterAnchor", "^<.*?>", "<b>x<i>", "x<i>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines of twenty-five "a"s between a first and a last line of text, then a "b": on every line
// `(a|aa)+b` tries each way to split the run before it fails, two minutes for this chapter.
Text LongChapter(const Text& firstLine, const Text& lastLine) {
    constexpr std::size_t kChapterBytes = 1024 * 1024;
    Text chapter = firstLine + "\r\n";
    while (chapter.size() < kChapterBytes) {
        chapter += std::string(25, 'a') + "\r\n";
    }
    return chapter + lastLine + "\r\nb";
}

struct RunawayCase {
    const char* name;
    const char* rule;
};

std::ostream& operator<<(std::ostream& out, const RunawayCase& c) {
    return out << c.name;
}

class RunawayRuleTest : public ::testing::TestWithParam<RunawayCase> {};

TEST_P(RunawayRuleTest, runawayRule_isGivenUpWhileTheOtherRulesApply) {
    static const Text chapter = LongChapter(Gbk("正文开始"), Gbk("广告：本站网址"));
    static const Text filtered = LongChapter(Gbk("开始"), "");
    testing::MemoryControls controls;
    controls.setFilter(true, Gbk("广告.*\r\n") + GetParam().rule + Gbk("\r\n正文"));

    const auto started = std::chrono::steady_clock::now();
    const Text result = ApplyFilterRules(chapter, controls);

    // About a second for the rule's budget, far less for the others.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(result == filtered) << "the filtered chapter differs";
}

INSTANTIATE_TEST_SUITE_P(Rules, RunawayRuleTest,
                         ::testing::Values(RunawayCase{"overlappingAlternatives", "(a|aa)+b"},
                                           RunawayCase{"boundedOverlappingAlternatives",
                                                       "(a|aa){1,18}b"},
                                           RunawayCase{"nestedRepeats", "(a+)+b"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyFilterRulesTest, changedRules_areReadAtEveryCall) {
    testing::MemoryControls controls;
    controls.setFilter(true, "a");
    EXPECT_EQ(ApplyFilterRules("abc", controls), "bc");
    controls.setFilter(true, "b");
    EXPECT_EQ(ApplyFilterRules("abc", controls), "ac");
}

} // namespace
} // namespace quill
