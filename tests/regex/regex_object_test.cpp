/*
 * Tests RegexObject, whose Create compiles a pattern and searches a subject in one call;
 * MatchCount, MatchText, SubMatchText and ReplaceMatches then answer from the matches that search
 * kept, counting matches and groups from 1. Each Create replaces the whole earlier result. A
 * rejected pattern, runaway backtracking or an exceeded time budget all count as a failed search
 * that leaves every answer empty. Table-driven suites cover rejected patterns, the case, multiline
 * and global flags, and replacement references. Single tests cover empty-match stepping, code page
 * 936 text, large subjects, and the windowed scan of a search whose budget is set before Create.
 */
#include <chrono>
#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "core/codepage.h"
#include "regex/regex_object.h"

namespace quill {
namespace {

// Every query of an object whose last search did not run answers with the empty value.
void ExpectAnswersEmpty(const RegexObject& regex) {
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.SubMatchCount(), 0);
    // Match 1, group 1 is the smallest valid pair, so even it must read as empty here.
    EXPECT_EQ(regex.SubMatchText(1, 1), "");
    EXPECT_EQ(regex.MatchText(1), "");
    // Even with no argument, which otherwise deletes every match, a search that did not run gives
    // empty rather than any subject.
    EXPECT_EQ(regex.ReplaceMatches(), "");
    EXPECT_EQ(regex.ReplaceMatches("x"), "");
}

// A default-constructed object has run no search, so it answers like a failed one and holds no
// pattern.
TEST(RegexObject, beforeCreate_answersEmpty) {
    RegexObject regex;
    ExpectAnswersEmpty(regex);
    EXPECT_EQ(regex.PatternText(), "");
}

// A named pattern, one row of a table of patterns.
struct PatternCase {
    // Printed by operator<< and used as the instance's test-name suffix, so it must be a valid
    // gtest name of letters, digits and underscores.
    const char* name;
    const char* pattern;
};

// Lets gtest print a failing parameter by its name instead of its raw fields.
std::ostream& operator<<(std::ostream& out, const PatternCase& c) {
    return out << c.name;
}

class RegexRejected : public ::testing::TestWithParam<PatternCase> {};

TEST_P(RegexRejected, rejectedPattern_failsCreateAndEveryAnswerIsEmpty) {
    RegexObject regex;
    EXPECT_FALSE(regex.Create(GetParam().pattern, "abc (a) [a b"));
    ExpectAnswersEmpty(regex);
    // The engine still holds the pattern it was given.
    EXPECT_EQ(regex.PatternText(), GetParam().pattern);
}

// The last argument names each instance after its case, as in
// Patterns/RegexRejected.rejectedPattern_failsCreateAndEveryAnswerIsEmpty/UnclosedClass.
INSTANTIATE_TEST_SUITE_P(Patterns, RegexRejected,
                         ::testing::Values(PatternCase{"UnclosedClass", "([a-"},
                                           PatternCase{"UnclosedGroup", "(a"},
                                           PatternCase{"BadRepeat", "a{2,1}"},
                                           PatternCase{"NothingToRepeat", "*a"},
                                           PatternCase{"SingleByteEscape", "a\\Cb"},
                                           PatternCase{"UnmatchedClosingParenthesis", "a)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two matches of two groups leave only 1..2 by 1..2 valid; zero, negatives and the int extremes on
// either side must give empty text.
TEST(RegexObject, indexesOutOfRange_giveEmptyText) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(a)(b)", "ab ab"));
    ASSERT_EQ(regex.MatchCount(), 2);
    EXPECT_EQ(regex.SubMatchCount(), 2);
    // The "b" of the second "ab": the largest valid pair, checked before the out-of-range ones.
    EXPECT_EQ(regex.SubMatchText(2, 2), "b");
    for (const auto& [match, group] : {std::pair{0, 1},
                                       {3, 1},
                                       {-1, 1},
                                       {INT_MIN, 1},
                                       {INT_MAX, 1},
                                       {1, 0},
                                       {1, 3},
                                       {1, -1},
                                       {1, INT_MAX}}) {
        // The streamed pair names the failing case.
        EXPECT_EQ(regex.SubMatchText(match, group), "") << match << "," << group;
    }
    EXPECT_EQ(regex.MatchText(0), "");
    EXPECT_EQ(regex.MatchText(3), "");
    EXPECT_EQ(regex.MatchText(INT_MIN), "");
}

// Against "a", the optional (x)? takes part in no text, so group 1 reads as empty and $1 expands
// to nothing: "[" + "" + "|" + "a" + "]".
TEST(RegexObject, groupOutsideTheMatch_isEmpty) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(x)?(a)", "a"));
    EXPECT_EQ(regex.SubMatchText(1, 1), "");
    EXPECT_EQ(regex.SubMatchText(1, 2), "a");
    EXPECT_EQ(regex.ReplaceMatches("[$1|$2]"), "[|a]");
}

// Only "x" of "x 9" matches the second pattern, so match 2 is now out of range and deleting the
// one match leaves " 9".
TEST(RegexObject, secondCreate_answersForTheSecondSearchOnly) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(\\d)", "1 2 3"));
    ASSERT_EQ(regex.MatchCount(), 3);
    ASSERT_TRUE(regex.Create("([a-z])", "x 9"));
    EXPECT_EQ(regex.MatchCount(), 1);
    EXPECT_EQ(regex.SubMatchText(1, 1), "x");
    EXPECT_EQ(regex.SubMatchText(2, 1), "");
    EXPECT_EQ(regex.ReplaceMatches(), " 9");
}

// The failed Create must drop the three matches of "aaa", and the object stays usable: "a" over
// "aba" then finds 2.
TEST(RegexObject, failedCreateAfterSuccess_keepsNothingOfTheEarlierSearch) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(a)", "aaa"));
    EXPECT_FALSE(regex.Create("(", "aaa"));
    ExpectAnswersEmpty(regex);
    ASSERT_TRUE(regex.Create("a", "aba"));
    EXPECT_EQ(regex.MatchCount(), 2);
}

// One row of the option table: the three flags go to Create in this order, and count is the
// MatchCount expected.
struct OptionCase {
    const char* name;
    const char* pattern;
    const char* subject;
    bool caseSensitive;
    bool multiline;
    bool global;
    int count;
};

std::ostream& operator<<(std::ostream& out, const OptionCase& c) {
    return out << c.name;
}

class RegexOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(RegexOptions, options_decideTheMatchCount) {
    const OptionCase& c = GetParam();
    RegexObject regex;
    ASSERT_TRUE(regex.Create(c.pattern, c.subject, c.caseSensitive, c.multiline, c.global));
    EXPECT_EQ(regex.MatchCount(), c.count);
}

// In MultilineAnchorsAtLines, the lines after the CR LF and after the lone LF both start with b,
// giving 2; without multiline, ^ only tries the start, where "a" stands, giving 0.
INSTANTIATE_TEST_SUITE_P(
    Options, RegexOptions,
    ::testing::Values(OptionCase{"CaseIgnoredByDefault", "abc", "ABC abc", false, true, true, 2},
                      OptionCase{"CaseSensitive", "abc", "ABC abc", true, true, true, 1},
                      OptionCase{"MultilineAnchorsAtLines", "^b", "a\r\nb\nb", false, true, true,
                                 2},
                      OptionCase{"SingleLineAnchorsAtStart", "^b", "a\r\nb", false, false, true, 0},
                      // As in the dialect, not before a final line break as well.
                      OptionCase{"SingleLineDollarOnlyAtEnd", "a$", "a\n", false, false, true, 0},
                      OptionCase{"NotGlobalTakesFirst", "a", "aaa", false, true, false, 1},
                      OptionCase{"NotGlobalNoMatch", "z", "aaa", false, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The sixth argument rewrites the "#引号" marker to a double quote before compiling, so PatternText
// shows the rewritten pattern and it matches the real quotes in the subject.
TEST(RegexObject, expandQuotes_turnsMarkerIntoDoubleQuote) {
    RegexObject regex;
    ASSERT_TRUE(
        regex.Create(Gbk("href=#引号(\\w+)#引号"), "href=\"abc\"", false, true, true, true));
    EXPECT_EQ(regex.SubMatchText(1, 1), "abc");
    EXPECT_EQ(regex.PatternText(), "href=\"(\\w+)\"");
}

// Without that argument the marker stays literal: the quoted href doesn't match, and only the
// second one, written with markers, does.
TEST(RegexObject, withoutExpandQuotes_matchesTheMarkerLiterally) {
    RegexObject regex;
    const Text subject = Gbk("href=\"abc\" href=#引号d#引号");
    ASSERT_TRUE(regex.Create(Gbk("href=#引号(\\w+)#引号"), subject));
    ASSERT_EQ(regex.MatchCount(), 1);
    EXPECT_EQ(regex.SubMatchText(1, 1), "d");
    EXPECT_EQ(regex.PatternText(), Gbk("href=#引号(\\w+)#引号"));
}

// With no match there is nothing to delete, so the full-width space, the Han text and CR LF must
// come back unchanged.
TEST(RegexObject, replaceWithoutMatch_returnsSubjectByteForByte) {
    const Text subject = Gbk("第一章　天下\r\n正文 abc");
    RegexObject regex;
    ASSERT_TRUE(regex.Create("<div>", subject));
    EXPECT_EQ(regex.ReplaceMatches(), subject);
}

struct ReplacementCase {
    const char* name;
    const char* pattern;
    const char* subject;
    const char* replacement;
    const char* result;
};

std::ostream& operator<<(std::ostream& out, const ReplacementCase& c) {
    return out << c.name;
}

class RegexReplacement : public ::testing::TestWithParam<ReplacementCase> {};

// The table is written in UTF-8; pattern, subject and replacement go to the engine in code page
// 936, and the result is converted back to compare.
TEST_P(RegexReplacement, replacementReferences_areExpanded) {
    const ReplacementCase& c = GetParam();
    RegexObject regex;
    ASSERT_TRUE(regex.Create(Gbk(c.pattern), Gbk(c.subject)));
    EXPECT_EQ(ConvertGbkToUtf8(regex.ReplaceMatches(Gbk(c.replacement))), c.result);
}

// With one group, "$10" finds no group 10, so $1 expands to "a" and "0" stays literal; with eleven
// groups "$11$10" reads both digits, giving "kj".
INSTANTIATE_TEST_SUITE_P(
    Syntax, RegexReplacement,
    ::testing::Values(ReplacementCase{"EmptyDeletesEveryMatch", "b+", "abbcb", "", "ac"},
                      ReplacementCase{"GroupsSwapped", "(\\w+)@(\\w+)", "x@y, p@q", "$2@$1",
                                      "y@x, q@p"},
                      ReplacementCase{"DoubleDollar", "a", "xa", "$$", "x$"},
                      ReplacementCase{"LoneDollarAtEnd", "a", "xa", "$", "x$"},
                      ReplacementCase{"GroupZeroIsLiteral", "(a)", "a", "$0", "$0"},
                      ReplacementCase{"MissingGroupIsLiteral", "(a)", "a", "$2", "$2"},
                      ReplacementCase{"TwoDigitsFallBackToOne", "(a)", "a", "$10", "a0"},
                      ReplacementCase{"TwoDigitGroup", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)",
                                      "abcdefghijk", "$11$10", "kj"},
                      ReplacementCase{"HanTextInAndOut", "(章)", "第一章", "[$1节]", "第一[章节]"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty match steps over a whole character, not one byte: x* matches empty before the two-byte
// 中, before a and at the end, giving 3 matches and "-中-a-".
TEST(RegexObject, emptyMatch_advancesByOneCharacter) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("x*", Gbk("中a")));
    EXPECT_EQ(regex.MatchCount(), 3);
    EXPECT_EQ(ConvertGbkToUtf8(regex.ReplaceMatches("-")), "-中-a-");
}

// $ matches before the CR LF and at the end; the step after the first empty match skips both
// bytes, so no match lands between CR and LF: "ab#\r\ncd#".
TEST(RegexObject, emptyMatchAtLineEnd_stepsOverTheWholeCrLf) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("$", "ab\r\ncd"));
    EXPECT_EQ(regex.MatchCount(), 2);
    EXPECT_EQ(regex.ReplaceMatches("#"), "ab#\r\ncd#");
}

// Nested quantifiers over 40 a's followed by "!" backtrack exponentially; the test expects Create
// to give up and report failure with no answers.
TEST(RegexObject, catastrophicBacktracking_isAFailedSearch) {
    RegexObject regex;
    EXPECT_FALSE(regex.Create("^(a+)+$", std::string(40, 'a') + "!"));
    ExpectAnswersEmpty(regex);
}

TEST(RegexObject, searchPastItsTimeBudget_isAFailedSearch) {
    // On every line `(a|aa)+b` tries each way to split the run before it fails: half a minute
    // for this subject.
    Text subject;
    // Lines of 25 a's and CR LF, 27 bytes each, until 256 KiB (about 9,700 lines), then one b
    // after the last line break.
    while (subject.size() < 256 * 1024) {
        subject += std::string(25, 'a') + "\r\n";
    }
    subject += "b";
    RegexObject regex;
    // The budget is set before Create so that the search itself is bounded.
    regex.SetTimeBudget(std::chrono::milliseconds(100));

    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(regex.Create("(a|aa)+b", subject));

    // A generous bound that still tells a stopped search from one that ran to the end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    ExpectAnswersEmpty(regex);
    // After a timeout the same object must search normally again.
    ASSERT_TRUE(regex.Create("a", "aa"));
    EXPECT_EQ(regex.MatchCount(), 2);
}

// Lines of every length up to 400 bytes, of letters and of letters then Han characters, broken
// by CR LF and now and then by a lone CR or LF: a budgeted search scans in windows, and these
// end at every kind of place, inside a character and around a CR LF among them.
Text MixedLines() {
    Text text;
    for (std::size_t length = 0; length <= 400; ++length) {
        // length - length % 4 is a multiple of 4, so two-byte characters fill it exactly: length 7
        // gives "aaa" and two 文, 7 bytes.
        Text han(length % 4, 'a');
        while (han.size() < length) {
            han += Gbk("文");
        }
        // Multiples of 11 end with a lone CR and other multiples of 13 with a lone LF; 0 and 143
        // both take CR.
        const char* lineBreak = length % 11 == 0 ? "\r" : length % 13 == 0 ? "\n" : "\r\n";
        text += std::string(length, 'a') + "\r\n" + han + lineBreak;
    }
    return text;
}

class BudgetedSearch : public ::testing::TestWithParam<PatternCase> {};

TEST_P(BudgetedSearch, timeBudget_findsWhatAnUnbudgetedSearchFinds) {
    // Built once and shared by every case of the suite.
    static const Text subject = MixedLines();
    const Text pattern = Gbk(GetParam().pattern);
    RegexObject plain;
    RegexObject budgeted;
    // Ten minutes never runs out here, so the budgeted object still scans in windows, yet must
    // find exactly what the plain one finds.
    budgeted.SetTimeBudget(std::chrono::minutes(10));
    ASSERT_TRUE(plain.Create(pattern, subject));
    ASSERT_TRUE(budgeted.Create(pattern, subject));

    ASSERT_EQ(budgeted.MatchCount(), plain.MatchCount());
    // ASSERT stops at the first differing match, so one wrong window edge reports once.
    for (int match = 1; match <= plain.MatchCount(); ++match) {
        ASSERT_EQ(budgeted.MatchText(match), plain.MatchText(match)) << "match " << match;
        ASSERT_EQ(budgeted.SubMatchText(match, 1), plain.SubMatchText(match, 1))
            << "match " << match;
    }
    EXPECT_EQ(budgeted.ReplaceMatches("<>"), plain.ReplaceMatches("<>"));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, BudgetedSearch,
    ::testing::Values(
        PatternCase{"Empty", ""}, PatternCase{"LineEnd", "$"}, PatternCase{"LineStart", "^"},
        PatternCase{"EmptyRepeat", "x*"}, PatternCase{"AnyButLineBreak", "."},
        PatternCase{"Any", R"([\s\S])"}, PatternCase{"CrLf", R"(\r\n)"}, PatternCase{"Lf", R"(\n)"},
        PatternCase{"Cr", R"(\r)"}, PatternCase{"BeforeLf", R"((?=\n))"},
        PatternCase{"LfAfterCr", R"((?<=\r)\n)"}, PatternCase{"WordBoundary", R"(\b)"},
        PatternCase{"Han", "文"}, PatternCase{"Run", "(a+)"}, PatternCase{"WholeLine", "^a.*$"},
        PatternCase{"BackReference", R"((a)\1)"}, PatternCase{"HanAndLineBreak", R"(文\r?\n?)"},
        PatternCase{"AcrossLineBreak", R"(a\r\n\r?a)"},
        // No match at all: every call runs to the end of its window.
        PatternCase{"NoCharacterOfTheSubject", "[^a文\r\n]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pattern from the backtracking test matches at once when the subject is all a's, so the guard
// does not refuse the pattern itself.
TEST(RegexObject, samePatternOverHonestInput_matches) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("^(a+)+$", std::string(40, 'a')));
    EXPECT_EQ(regex.MatchCount(), 1);
}

// The test expects a group repeated 200,000 times to match in one piece, spanning the whole
// subject.
TEST(RegexObject, deepGroupRepetition_stillMatches) {
    const Text subject = std::string(200'000, 'a') + "c";
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(?:a|b)*c", subject));
    EXPECT_EQ(regex.MatchCount(), 1);
    EXPECT_EQ(regex.MatchText(1).size(), subject.size());
}

// Each entry is 章, its number and a space, so deleting every match leaves exactly 100,000 spaces;
// match n holds number n - 1, so match 54,321 reads "54320".
TEST(RegexObject, hundredThousandMatches_areAllKept) {
    Text subject;
    for (int i = 0; i < 100'000; ++i) {
        subject += Gbk("章") + std::to_string(i) + " ";
    }
    RegexObject regex;
    ASSERT_TRUE(regex.Create(Gbk("章(\\d+)"), subject));
    ASSERT_EQ(regex.MatchCount(), 100'000);
    EXPECT_EQ(regex.SubMatchText(1, 1), "0");
    EXPECT_EQ(regex.SubMatchText(54'321, 1), "54320");
    EXPECT_EQ(regex.SubMatchText(100'000, 1), "99999");
    EXPECT_EQ(regex.ReplaceMatches(), std::string(100'000, ' '));
}

// The trailing 0x81 byte forms no character; the test expects Create to succeed, the Han range to
// find only 中, and the stray byte to come back as "?".
TEST(RegexObject, bytesThatAreNotCodePage936_areReplacedNotFatal) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("[\\u4e00-\\u9fa5]", Gbk("中") + "\x81"));
    EXPECT_EQ(regex.MatchCount(), 1);
    EXPECT_EQ(regex.ReplaceMatches(), "?");
}

} // namespace
} // namespace quill
