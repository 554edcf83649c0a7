/*
 * Checks two address helpers with table-driven gtest suites: ResolveLink, which joins a page's
 * link to the site root or to the address box's text, and PercentDecode, which undoes %XX escapes
 * and may convert the result. Each case carries a name that operator<< prints on failure and that
 * the instantiation's lambda turns into the test's suffix, so names must stay valid identifiers. A
 * plain test shows that the address argument is followed anew at each call.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "core/codepage.h"
#include "tests/support/memory_controls.h"
#include "web/links.h"
#include "web/percent_decode.h"

namespace quill {
namespace {

// One resolution: the link as written, the site root, the address-box text it is read against, and
// the expected result.
struct LinkCase {
    const char* name;
    const char* link;
    const char* siteRoot;
    const char* address;
    const char* resolved;
};

std::ostream& operator<<(std::ostream& out, const LinkCase& c) {
    return out << c.name;
}

class ResolveLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ResolveLinkTest, link_resolvesAgainstSiteAndAddressBox) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(ResolveLink(c.link, c.siteRoot, c.address), c.resolved);
}

// kDirectory ends in a slash, so a bare file name is appended to it whole.
constexpr const char* kRoot = "http://H";
constexpr const char* kDirectory = "http://H/book/12/";

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveLinkTest,
    ::testing::Values(
        LinkCase{"FileNameInDirectory", "3.html", kRoot, kDirectory, "http://H/book/12/3.html"},
        LinkCase{"FileNameReplacesIndexHtml", "3.html", kRoot, "http://H/book/12/index.html",
                 "http://H/book/12/3.html"},
        LinkCase{"FileNameWithoutTrailingSlash", "3.html", kRoot, "http://H/book/12",
                 "http://H/book/123.html"},
        LinkCase{"FileNameUnderDottedHost", "3.html", "http://www.h.com", "http://www.h.com/b/",
                 "http://www.h.com/b/3.html"},
        LinkCase{"AbsolutePath", "/book/12/3.html", kRoot, kDirectory, "http://H/book/12/3.html"},
        LinkCase{"RelativePath", "book/12/3.html", kRoot, kDirectory, "http://H/book/12/3.html"},
        LinkCase{"HttpsRootKeepsScheme", "/a/1.html", "https://H", kDirectory,
                 "https://H/a/1.html"},
        LinkCase{"SchemeRelative", "//G/x.html", kRoot, kDirectory, "http://G/x.html"},
        LinkCase{"SchemeRelativeWithoutSchemeInRoot", "//G/x.html", "H", kDirectory, "//G/x.html"},
        LinkCase{"Absolute", "http://G/x.html", kRoot, kDirectory, "http://G/x.html"},
        LinkCase{"HttpAnywhere", "/go?u=http.html", kRoot, kDirectory, "/go?u=http.html"},
        LinkCase{"SchemeInCapitals", "HTTP://G/x.html", kRoot, kDirectory, "HTTP://G/x.html"},
        LinkCase{"HttpsSchemeInCapitals", "Https://G/x.html", kRoot, kDirectory,
                 "Https://G/x.html"},
        LinkCase{"EmptySiteRoot", "/a/1.html", "", kDirectory, "/a/1.html"}),
    [](const auto& info) { return std::string(info.param.name); });

// The address box is read through MemoryControls and passed per call, so changing it between calls
// moves the result to the new directory.
TEST(ResolveLink, changedAddressBox_isReadAtEachCall) {
    testing::MemoryControls controls;
    controls.setAddress("http://H/a/");
    EXPECT_EQ(ResolveLink("1.html", kRoot, controls.addressText()), "http://H/a/1.html");
    controls.setAddress("http://H/b/");
    EXPECT_EQ(ResolveLink("1.html", kRoot, controls.addressText()), "http://H/b/1.html");
}

// One decode: the escaped text, whether to convert the decoded bytes (toGbk), and the bytes
// expected.
struct DecodeCase {
    const char* name;
    Text text;
    bool toGbk;
    Text decoded;
};

std::ostream& operator<<(std::ostream& out, const DecodeCase& c) {
    return out << c.name;
}

class PercentDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecodeTest, percentEscapes_areUndone) {
    EXPECT_EQ(PercentDecode(GetParam().text, GetParam().toGbk), GetParam().decoded);
}

// Per the table, hex digits match in either case, '+' is kept, a %00 byte adds nothing, and
// decoding makes one pass, so "%2541" gives "%41".
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentDecodeTest,
    ::testing::Values(DecodeCase{"Utf8EscapesToGbk", "%E4%B8%AD", true, "\xD6\xD0"},
                      DecodeCase{"Utf8EscapesKeptRaw", "%e4%b8%ad", false, "\xE4\xB8\xAD"},
                      DecodeCase{"PlusStaysPlus", "a+b%20c", false, "a+b c"},
                      DecodeCase{"ZeroByteAddsNothing", "a%00b", false, "ab"},
                      // A "%" that starts no escape is text and eats nothing after it.
                      DecodeCase{"PercentAtTheEnd", "100%", true, "100%"},
                      DecodeCase{"PercentBeforeOneDigit", "5%A", false, "5%A"},
                      DecodeCase{"PercentBeforeNonDigits", "%zz", false, "%zz"},
                      DecodeCase{"PercentBeforeDoubleByteCharacter", Gbk("100%中"), false,
                                 Gbk("100%中")},
                      DecodeCase{"EscapedPercent", "%2541", false, "%41"},
                      DecodeCase{"Empty", "", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill
