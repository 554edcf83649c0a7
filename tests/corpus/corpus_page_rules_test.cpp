/*
 * Checks the helpers the corpus runner relies on: resolving an href against a page address,
 * cutting an address to its stem, picking a page's next-chapter link, finding a page's own
 * address, and choosing the served Content-Type. Each table case is a struct whose name field
 * operator<< prints and whose name also labels its parameterised instance.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "corpus_manifest.h"
#include "next_chapter_link.h"
#include "own_address.h"
#include "url_resolution.h"

namespace quill::testing {
namespace {

struct ResolveCase {
    const char* name;
    const char* base;
    const char* href;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const ResolveCase& resolve) {
    return out << resolve.name;
}

class ResolveAgainstTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveAgainstTest, href_readsAsABrowserReadsIt) {
    EXPECT_EQ(ResolveAgainst(GetParam().base, GetParam().href), GetParam().expected);
}

// A scheme-relative href takes the base's scheme, and a slash inside the base's query does not
// count as a folder of its path.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveAgainstTest,
    ::testing::Values(
        ResolveCase{"Absolute", "http://h:1/b/", "https://x.example/c/1.html",
                    "https://x.example/c/1.html"},
        ResolveCase{"SchemeRelative", "http://h:1/b/", "//x.example/c/1", "http://x.example/c/1"},
        ResolveCase{"RootRelative", "http://h:1/b/i.html", "/c/1.html", "http://h:1/c/1.html"},
        ResolveCase{"FileInFolder", "http://h:1/b/", "1.html", "http://h:1/b/1.html"},
        ResolveCase{"FileBesideFile", "http://h:1/b/i.html", "1.html", "http://h:1/b/1.html"},
        ResolveCase{"QueryWithSlash", "http://h:1/b/v.aspx?u=/x/y", "1.html",
                    "http://h:1/b/1.html"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddressStemTest, pageSuffixAndExtension_areDropped) {
    // A "_<digits>" page suffix, the extension and the query are cut. A folder address and an
    // underscore followed by letters are kept.
    EXPECT_EQ(AddressStem("http://h/b/123_2.html"), "http://h/b/123");
    EXPECT_EQ(AddressStem("http://h/b/123.html?x=1"), "http://h/b/123");
    EXPECT_EQ(AddressStem("http://h/b_1/"), "http://h/b_1/");
    EXPECT_EQ(AddressStem("http://h/b/read_x.html"), "http://h/b/read_x");
}

struct NextLinkCase {
    const char* name;
    const char* body; // inside <body>
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const NextLinkCase& next) {
    return out << next.name;
}

class NextChapterLinkTest : public ::testing::TestWithParam<NextLinkCase> {};

TEST_P(NextChapterLinkTest, page_namesItsNextChapter) {
    const std::string page = std::string("<html><head><title>t</title></head><body>") +
                             GetParam().body + "</body></html>";
    // The current page is /b/7.html, so "7_2.html" lies within its own stem and "8.html" does not.
    EXPECT_EQ(NextChapterLink(page, "http://h:1/b/7.html"), GetParam().expected);
}

// Link text is trimmed and character references are decoded, and a label just before a link also
// names it. 下一页 counts only when it leaves the page's stem, 下一章 wins even when it comes later, and
// javascript hrefs are skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextChapterLinkTest,
    ::testing::Values(
        NextLinkCase{"LinkText", "<a href='6.html'>上一章</a><a href='8.html'> 下一章 </a>",
                     "http://h:1/b/8.html"},
        NextLinkCase{"LabelBeforeLink", "<li>下一章：<a href='/b/8.html'>某章</a></li>",
                     "http://h:1/b/8.html"},
        NextLinkCase{"EncodedText", "<a href='8.html'>&#x4E0B;&#x4E00;&#x7AE0;</a>",
                     "http://h:1/b/8.html"},
        NextLinkCase{"NextPageToAnotherStem", "<a href='8.html'>下一页</a>", "http://h:1/b/8.html"},
        NextLinkCase{"NextPageIntoOwnStem", "<a href='7_2.html'>下一页</a>", ""},
        NextLinkCase{"NextChapterBeforeNextPage",
                     "<a href='7_2.html'>下一页</a><a href='9.html'>下一章</a>",
                     "http://h:1/b/9.html"},
        NextLinkCase{"ScriptLinkSkipped",
                     "<a href='javascript:go()'>下一章</a><a href='8.html'>下一章</a>",
                     "http://h:1/b/8.html"},
        NextLinkCase{"None", "<a href='/b/'>目录</a>", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OwnAddressTest, savedFromMark_comesBeforeTheMetas) {
    const std::string metas = "<head><meta property='og:url' content='http://a/og/'>"
                              "<link rel='canonical' href='http://a/canonical/'>"
                              "<meta name='mobile-agent' content='format=html5; url=http://m.a/m/'>"
                              "</head>";
    // The saved-from mark wins over every meta. Without it, og:url comes before canonical and
    // mobile-agent. The mobile-agent URL is read after "url=" with or without a space after ';'.
    EXPECT_EQ(OwnAddress("<!-- saved from url=(0014)http://a/saved/ -->" + metas),
              "http://a/saved/");
    EXPECT_EQ(OwnAddress(metas), "http://a/og/");
    EXPECT_EQ(OwnAddress("<head><meta name='mobile-agent' content='format=xhtml;url=http://m.a/m/'>"
                         "</head>"),
              "http://m.a/m/");
    EXPECT_EQ(OwnAddress("<p>no address</p>"), "");
}

struct ContentTypeCase {
    const char* name;
    const char* declaredCharset;
    const char* notes;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const ContentTypeCase& type) {
    return out << type.name;
}

class ServedContentTypeTest : public ::testing::TestWithParam<ContentTypeCase> {};

TEST_P(ServedContentTypeTest, charset_isSentOnlyWhereTheSiteSentIt) {
    const CorpusPage page{"p.html", "chapter", GetParam().declaredCharset, GetParam().notes};
    EXPECT_EQ(ServedContentType(page), GetParam().expected);
}

// Only a "(none" declaration whose notes mention the HTTP header gets a charset. "Declared"
// mentions the header but declares gbk itself, so it is served plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServedContentTypeTest,
    ::testing::Values(ContentTypeCase{"HeaderRelied", "(none; no meta, bytes are UTF-8)",
                                      "site relied on HTTP header", "text/html; charset=utf-8"},
                      ContentTypeCase{"NoneWithoutHeader", "(none; UTF-8 BOM only)", "",
                                      "text/html"},
                      ContentTypeCase{"Declared", "gbk (bytes are UTF-8: decoded)",
                                      "relied on HTTP header", "text/html"},
                      ContentTypeCase{"PlainDeclaration", "UTF-8", "", "text/html"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill::testing
