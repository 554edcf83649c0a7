/*
 * Table-driven tests of the header and cookie text helpers. TextBetween cuts out the text between
 * two markers. It searches from a 1-based start, can ignore case, and matches markers only on
 * whole GBK characters. The cookie helpers read Set-Cookie lines, merge old and new cookie strings
 * in place, and look up pieces by name. Smaller helpers trim after a colon, drop repeated pieces
 * and find elements by a 1-based index.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "core/codepage.h"
#include "web/header_text.h"

namespace quill {
namespace {

struct BetweenCase {
    const char* name;
    Text text;
    Text left;
    Text right;
    // Counts from 1, so a start of 2 skips the first "[": "[a][b]" then gives "b". A start of 1 or
    // 0 searches from the first byte.
    int start;
    bool ignoreCase;
    Text result;
};

std::ostream& operator<<(std::ostream& out, const BetweenCase& c) {
    return out << c.name;
}

class TextBetweenTest : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetweenTest, leftAndRightMarks_cutOutTheValueBetween) {
    const BetweenCase& c = GetParam();
    EXPECT_EQ(TextBetween(c.text, c.left, c.right, c.start, c.ignoreCase), c.result);
}

// The quote cases show that the marker written as #引号 matches a double quote in the text, whether
// it stands alone or inside a longer marker.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBetweenTest,
    ::testing::Values(
        BetweenCase{"HostOfAddress", "http://H/x/", "http://", "/", 0, false, "H"},
        BetweenCase{"MissingLeftMarker", "a/b/", "x", "/", 0, false, ""},
        BetweenCase{"MissingRightMarker", "http://H", "http://", "/", 0, false, ""},
        BetweenCase{"QuoteMarkerInLeft", "<a id=\"x\" href=\"u\">", Gbk("href=#引号"), Gbk("#引号"),
                    0, false, "u"},
        BetweenCase{"QuoteMarkerBeforeEquals", "a \"=v;", Gbk("#引号="), ";", 0, false, "v"},
        BetweenCase{"StartPositionSkipsEarlierMarker", "[a][b]", "[", "]", 2, false, "b"},
        BetweenCase{"StartOneIsFirstByte", "[a][b]", "[", "]", 1, false, "a"},
        BetweenCase{"CaseMattersByDefault", "HOST: h\r\n", "host:", "\r\n", 0, false, ""},
        BetweenCase{"CaseIgnoredOnRequest", "HOST: h\r\n", "host:", "\r\n", 0, true, " h"},
        BetweenCase{"MarkerNeverInsideDoubleByteCharacter",
                    // The trail byte of 亍 (D8 A1) and a full-width space (A1 A1) would form
                    // the marker A1 A1 only across two characters.
                    Gbk("亍　x　"), Gbk("　"), Gbk("　"), 0, false, "x"},
        BetweenCase{"EmptyText", "", "a", "b", 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Splits only at the first colon and trims both ends. A colon later in the value stays, and "x:"
// or a line with no colon gives "".
TEST(TextAfterColon, headerLine_givesTheTrimmedRestAfterTheFirstColon) {
    EXPECT_EQ(TextAfterColon("User-Agent:  Mozilla/5.0 (X11; a:b) "), "Mozilla/5.0 (X11; a:b)");
    EXPECT_EQ(TextAfterColon("no colon"), "");
    EXPECT_EQ(TextAfterColon("x:"), "");
}

struct HeaderCase {
    const char* name;
    Text headers;
    Text cookies;
};

std::ostream& operator<<(std::ostream& out, const HeaderCase& c) {
    return out << c.name;
}

class CookiesFromHeadersTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(CookiesFromHeadersTest, setCookieLines_giveTheFirstPairOfEachLine) {
    EXPECT_EQ(CookiesFromHeaders(GetParam().headers), GetParam().cookies);
}

// Only the exact spelling "Set-Cookie" counts. Attributes after the first ";" are dropped, and the
// pairs from several lines are joined with "; ".
INSTANTIATE_TEST_SUITE_P(
    Cases, CookiesFromHeadersTest,
    ::testing::Values(
        HeaderCase{"WithAttributes", "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/; HttpOnly\r\n\r\n",
                   "a=1"},
        HeaderCase{"WithoutAttributes", "HTTP/1.1 200 OK\r\nSet-Cookie: b=2\r\n", "b=2"},
        HeaderCase{"TwoLines",
                   "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/; HttpOnly\r\nContent-Type: text/html"
                   "\r\nSet-Cookie: b=2\r\n\r\n",
                   "a=1; b=2"},
        HeaderCase{"NoSetCookieLine", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n", ""},
        HeaderCase{"EmptyBlock", "", ""},
        HeaderCase{"OtherLetterCaseIsNotACookieLine", "set-cookie: a=1\r\n", ""},
        // A line that names Set-Cookie without a value adds no empty pair.
        HeaderCase{"LineWithoutValue", "X-Set-Cookie-Note; x\r\nSet-Cookie: c=3\r\n", "c=3"}),
    [](const auto& info) { return std::string(info.param.name); });

// merged is both the return value and what oldCookies holds afterwards. newAfter is newCookies
// afterwards, with its spaces after semicolons removed.
struct MergeCase {
    const char* name;
    Text oldCookies;
    Text newCookies;
    Text merged;
    Text newAfter;
};

std::ostream& operator<<(std::ostream& out, const MergeCase& c) {
    return out << c.name;
}

class MergeCookiesTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeCookiesTest, oldAndNewCookies_areBothRewritten) {
    const MergeCase& c = GetParam();
    Text oldCookies = c.oldCookies;
    Text newCookies = c.newCookies;
    EXPECT_EQ(MergeCookies(oldCookies, newCookies), c.merged);
    EXPECT_EQ(oldCookies, c.merged);
    EXPECT_EQ(newCookies, c.newAfter);
}

// In ResponseWinsAndOldFollow, b=3 and c=4 come first. Old b=2 is dropped because the name b is
// already present, and a=1 is added at the end. A value of "deleted" removes that cookie from the
// merge.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeCookiesTest,
    ::testing::Values(
        MergeCase{"ResponseWinsAndOldFollow", "a=1; b=2", "b=3; c=4", "b=3; c=4; a=1", "b=3;c=4"},
        MergeCase{"DeletedCookieDropped", "a=1", "a=deleted", "", "a=deleted"},
        MergeCase{"BothEmpty", "", "", "", ""},
        MergeCase{"FullWidthSpacesRemoved", Gbk("a=1;　b=2"), "", "a=1; b=2", ""},
        MergeCase{"RepeatedPairsOnce", "", "x=1; x=1; y=2", "x=1; y=2", "x=1;x=1;y=2"},
        MergeCase{"EmptyPieceSkipped", "a=1;;b=2", "", "a=1; b=2", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With no "=", the whole trimmed piece is the name.
TEST(CookieName, cookiePiece_isNamedByTheTrimmedPartBeforeTheFirstEquals) {
    EXPECT_EQ(CookieName(" sid =a=b"), "sid");
    EXPECT_EQ(CookieName(" flag "), "flag");
    EXPECT_EQ(CookieName(""), "");
}

// Each piece is trimmed before comparing, so " B=2" matches "B", but letter case must agree.
TEST(HasCookieName, cookieNames_matchOnlyExactly) {
    const TextArray pieces{"a=1", " B=2"};
    EXPECT_TRUE(HasCookieName(pieces, "B"));
    EXPECT_FALSE(HasCookieName(pieces, "b"));
    EXPECT_FALSE(HasCookieName({}, "a"));
}

TEST(JoinDistinct, repeatedPieces_keepTheirFirstOccurrenceInOrder) {
    EXPECT_EQ(JoinDistinct("a; b; a", "; "), "a; b");
    EXPECT_EQ(JoinDistinct("b; a; b; a; c", "; "), "b; a; c");
    EXPECT_EQ(JoinDistinct("", "; "), "");
}

// Returns the 1-based position of the first equal element, or -1 when none matches. The match is
// case-sensitive.
TEST(FindInTextArray, equalElement_isFoundFirstCountingFromOne) {
    const TextArray array{"x", Gbk("第一章"), "x"};
    EXPECT_EQ(FindInTextArray(array, "x"), 1);
    EXPECT_EQ(FindInTextArray(array, Gbk("第一章")), 2);
    EXPECT_EQ(FindInTextArray(array, "X"), -1);
    EXPECT_EQ(FindInTextArray({}, ""), -1);
}

} // namespace
} // namespace quill
