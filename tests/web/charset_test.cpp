/*
 * Tests the charset helpers. HasUtfCharset looks at the first charset declaration in page text.
 * IsUtf8Page chooses between UTF-8 and code page 936 from the bytes, the declaration and the
 * Content-Type header. Utf8ToGbk converts text, and DecodePage combines conversion with
 * percent-decoding under two flags. Every table row is a named case, and its name becomes the test
 * name suffix.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "core/codepage.h"
#include "web/charset.h"

namespace quill {
namespace {

struct CharsetCase {
    const char* name;
    const char* page;
    // The expected answer. A UTF-16 label counts as true as well as UTF-8.
    bool utf;
};

// Prints a case by name, so a failure shows the label rather than the markup.
std::ostream& operator<<(std::ostream& out, const CharsetCase& c) {
    return out << c.name;
}

class HasUtfCharsetTest : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(HasUtfCharsetTest, page_isUtfByItsFirstCharsetDeclaration) {
    EXPECT_EQ(HasUtfCharset(GetParam().page), GetParam().utf);
}

// Declarations count with or without quotes, in any letter case, and with or without the dash.
// FirstDeclarationWins and UtfFirst show that only the first charset= decides. NoDeclaration shows
// that the words utf-8 in body text are not a declaration.
INSTANTIATE_TEST_SUITE_P(
    Cases, HasUtfCharsetTest,
    ::testing::Values(
        CharsetCase{"DoubleQuoted", "<meta charset=\"utf-8\">", true},
        CharsetCase{"SingleQuoted", "<meta charset='utf-8'>", true},
        CharsetCase{"Unquoted", "<meta content=\"text/html; charset=utf-8\">", true},
        CharsetCase{"CapitalsWithoutDash", "<META CONTENT=\"text/html; CHARSET=UTF8\">", true},
        CharsetCase{"Utf16", "<meta charset=\"UTF-16\">", true},
        CharsetCase{"Gbk", "<meta charset=gbk>", false},
        CharsetCase{"Gb2312", "<meta charset=\"gb2312\">", false},
        CharsetCase{"NoDeclaration", "<html><body>utf-8</body></html>", false},
        CharsetCase{"FirstDeclarationWins", "<meta charset=gbk><meta charset=utf-8>", false},
        CharsetCase{"UtfFirst", "<meta charset=utf-8><meta charset=gbk>", true},
        CharsetCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecisionCase {
    const char* name;
    Text page;
    // The header value; an empty string stands for a response with no Content-Type.
    Text contentType;
    bool utf;
};

std::ostream& operator<<(std::ostream& out, const DecisionCase& c) {
    return out << c.name;
}

class IsUtf8PageTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(IsUtf8PageTest, bytesThenDeclarationThenHeader_decideTheCharset) {
    // The table sets the order of evidence. Well-formed non-ASCII UTF-8 bytes win even over a gbk
    // declaration. Otherwise a declaration wins over the header, the header decides only when no
    // declaration exists, and with neither the answer is false.
    EXPECT_EQ(IsUtf8Page(Subject(GetParam().page), GetParam().contentType), GetParam().utf);
}

// "中" is E4 B8 AD in UTF-8 and D6 D0 in code page 936.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsUtf8PageTest,
    ::testing::Values(DecisionCase{"Utf8BytesWithoutDeclaration", "<p>\xE4\xB8\xAD</p>", "", true},
                      DecisionCase{"Utf8BytesDeclaredGbk", "<meta charset=gbk><p>\xE4\xB8\xAD</p>",
                                   "", true},
                      DecisionCase{"GbkBytesDeclaredGbk", "<meta charset=gbk><p>\xD6\xD0</p>",
                                   "text/html; charset=utf-8", false},
                      DecisionCase{"GbkBytesWithoutDeclaration", "<p>\xD6\xD0</p>", "", false},
                      DecisionCase{"AsciiDeclaredUtf8", "<meta charset=utf-8><p>a</p>", "", true},
                      DecisionCase{"DeclarationBeforeHeader", "<meta charset=gbk><p>a</p>",
                                   "text/html; charset=UTF-8", false},
                      DecisionCase{"HeaderWithoutDeclaration", "<p>\xD6\xD0</p>",
                                   "text/html; charset=UTF-8", true},
                      DecisionCase{"HeaderWithoutCharset", "<p>a</p>", "text/html", false},
                      // A cut-off sequence, a surrogate and an overlong form are not UTF-8.
                      DecisionCase{"TruncatedSequence", "<p>\xE4\xB8</p>", "", false},
                      DecisionCase{"Surrogate", "<p>\xED\xA0\x80</p>", "", false},
                      DecisionCase{"Overlong", "<p>\xC0\xAF</p>", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The empty string maps to the empty string.
TEST(Utf8ToGbk, wellFormedInput_convertsHanAndKeepsAscii) {
    EXPECT_EQ(Utf8ToGbk("\xE4\xB8\xAD"), "\xD6\xD0");
    // ASCII bytes, CR LF included, pass through unchanged.
    EXPECT_EQ(Utf8ToGbk("abc 123\r\n"), "abc 123\r\n");
    EXPECT_EQ(Utf8ToGbk(""), "");
}

TEST(Utf8ToGbk, malformedInput_keepsWellFormedPartsAndReplacesTheRest) {
    // A cut-off sequence, a stray continuation byte and an overlong form, between Han.
    const Text input = "\xE4\xB8\xAD\xE4\xB8x\x80\xC0\xAF\xE6\x96\x87";
    // The input holds 中, a cut-off E4 B8, the ASCII x, a stray 80, an overlong C0 AF, and finally
    // 文.
    const Text output = Utf8ToGbk(input);
    EXPECT_EQ(output.substr(0, 2), Gbk("中"));
    EXPECT_EQ(output.substr(output.size() - 2), Gbk("文"));
    EXPECT_NE(output.find('x'), Text::npos);
    // These checks leave open how many bytes replace each malformed part. They require 中 first, 文
    // last and x kept, and allow no other output bytes than those characters and '?'.
    EXPECT_EQ(output.find_first_not_of(Gbk("中文") + "x?"), Text::npos);
}

TEST(Utf8ToGbk, characterOutsideCodePage936_becomesQuestionMark) {
    // A four-byte sequence with no code page 936 form becomes a single '?', and the ASCII on
    // either side is kept.
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80"
                        "b"),
              "a?b");
}

struct PageCase {
    const char* name;
    Text page;
    bool utfPage;
    // Asks for %XX escapes to be decoded. utfPage says the bytes are UTF-8 to be converted.
    bool percentDecode;
    Text result;
};

std::ostream& operator<<(std::ostream& out, const PageCase& c) {
    return out << c.name;
}

class DecodePageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(DecodePageTest, utfAndPercentFlags_decideHowThePageIsDecoded) {
    const PageCase& c = GetParam();
    EXPECT_EQ(DecodePage(c.page, c.utfPage, c.percentDecode), c.result);
}

// UtfPageNotAlsoPercentDecoded shows that the utf flag wins: %41 stays even with percentDecode
// set. PercentDecodedThenConverted decodes %E4%B8%AD first and then converts the resulting UTF-8
// bytes to D6 D0. LeftAsItIs keeps a lone %E4 when neither flag is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodePageTest,
    ::testing::Values(PageCase{"UtfPageConverted", "\xE4\xB8\xAD%41", true, false, "\xD6\xD0%41"},
                      PageCase{"UtfPageNotAlsoPercentDecoded", "\xE4\xB8\xAD%41", true, true,
                               "\xD6\xD0%41"},
                      PageCase{"PercentDecodedThenConverted", "%E4%B8%AD", false, true, "\xD6\xD0"},
                      PageCase{"LeftAsItIs", "\xD6\xD0%E4", false, false, "\xD6\xD0%E4"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill
