// Table-of-contents layouts that the pattern rules misread; each fixture shows one.
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "tests/support/memory_controls.h"
#include "toc/table_of_contents.h"
#include "tools/demo_site/demo_site.h"

namespace quill {
namespace {

// A page that declares gbk, with `body` (UTF-8 here) after a title element.
Text GbkPage(const std::string& head, const std::string& body) {
    // Writes the whole page in UTF-8 and converts it in one call, so the markup, the title and
    // head all reach the parser in GBK.
    return ConvertUtf8ToGbk("<html><head><meta charset=\"gbk\"><title>某书最新章节</title>" + head +
                            "</head><body>\n" + body + "\n</body></html>");
}

// One list item per address, numbered from 1: Rows({"/x"}) gives one item that links /x with the
// text 第1章 名字, followed by a newline.
std::string Rows(const std::vector<std::string>& addresses) {
    std::string rows;
    for (std::size_t k = 0; k < addresses.size(); ++k) {
        rows += "<li><a href=\"" + addresses[k] + "\">第" + std::to_string(k + 1) +
                "章 名字</a></li>\n";
    }
    return rows;
}

// Site-wide links placed around the list in several cases; none of them may be kept.
const char* const kSiteNavigation =
    "<div class=\"nav\"><a href=\"/\">首页</a><a href=\"/top/all.html\">排行榜</a>"
    "<a href=\"/sort/1.html\">玄幻</a><a href=\"/sort/22.html\">都市</a>"
    "<a href=\"/user/login.html\">登录</a></div>\n";

const char* const kFooter = "<div class=\"foot\"><a href=\"/about.html\">关于</a>"
                            "<a href=\"/help/faq.html\">帮助</a></div>\n";

// head goes inside the head element after the title, and body goes inside the body element.
// chapters holds paths that the site resolves to absolute addresses.
struct LayoutCase {
    const char* name;
    std::string head;
    std::string body;
    std::vector<std::string> chapters; // the paths expected, in order
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& layout) {
    return out << layout.name;
}

// Six addresses of equal length, used as the expected list by most cases.
const std::vector<std::string> kNumbered = {"/b/7/1001.html", "/b/7/1002.html", "/b/7/1003.html",
                                            "/b/7/1004.html", "/b/7/1005.html", "/b/7/1006.html"};

std::vector<LayoutCase> LayoutCases() {
    // Slug addresses without digits and of differing lengths.
    const std::vector<std::string> named = {"/b/qz/first-snow.html",         "/b/qz/the-river.html",
                                            "/b/qz/a-long-night-falls.html", "/b/qz/dawn.html",
                                            "/b/qz/old-friends-return.html", "/b/qz/end.html"};
    // Each case names a layout and the paths it must yield, in page order. In
    // DecoyRowsHiddenByStyleRules, the style rules hide the first two rows and the last, leaving
    // the six Rows. ClickableChapters gives rows 3 and 5 only as onclick scripts.
    // LatestChaptersBeforeTheList shows chapters 6 to 4 first, yet the list's order is expected.
    // TemplateRowInAScript repeats a row pattern inside a script element.
    return {
        {"AddressesWithoutDigits", "",
         kSiteNavigation + ("<ul class=\"list\">" + Rows(named) + "</ul>") + kFooter, named},
        {"NavigationInTheLengthWindow", "",
         "<div class=\"nav\"><a href=\"/b/7/all.html\">全部</a><a href=\"/b/7/vote.html\">投票</a>"
         "<a href=\"/b/7/info.html\">简介</a></div>\n<ul class=\"list\">" +
             Rows(kNumbered) +
             "</ul>\n<div class=\"foot\"><a href=\"/b/7/fans.html\">书迷</a>"
             "<a href=\"/b/7/gift.html\">打赏</a></div>",
         kNumbered},
        {"ClickableChapters", "",
         "<ul class=\"list\"><li><a href=\"/b/7/1001.html\">第1章</a></li>"
         "<li><a href=\"/b/7/1002.html\">第2章</a></li>"
         "<li><b onclick=\"window.open('/b/7/1003.html')\">第3章</b></li>"
         "<li><a href=\"/b/7/1004.html\">第4章</a></li>"
         "<li><span onclick=\"location.href = '/b/7/1005.html'\">第5章</span></li>"
         "<li><a href=\"/b/7/1006.html\">第6章</a></li></ul>",
         kNumbered},
        {"DecoyRowsHiddenByStyleRules",
         "<style>.list li:nth-child(-n+2){display:none} #all li:nth-last-child(1){ display : none }"
         "</style>",
         "<ul class=\"list\" id=\"all\"><li><a href=\"/b/7/2051.html\">第51章</a></li>"
         "<li><a href=\"/b/7/1990.html\">第9章</a></li>" +
             Rows(kNumbered) + "<li><a href=\"/b/7/3002.html\">第88章</a></li></ul>",
         kNumbered},
        {"LatestChaptersBeforeTheList", "",
         kSiteNavigation +
             std::string("<div class=\"box\"><h2>最新章节</h2><ul class=\"latest\">"
                         "<li><a href=\"/b/7/1006.html\">第6章 名字</a></li>"
                         "<li><a href=\"/b/7/1005.html\">第5章 名字</a></li>"
                         "<li><a href=\"/b/7/1004.html\">第4章 名字</a></li></ul></div>"
                         "<div class=\"box\"><h2>正文</h2><ul class=\"list\">") +
             Rows(kNumbered) + "</ul></div>",
         kNumbered},
        {"PageSelectorAroundOnePage", "",
         "<div class=\"pages\"><a href=\"/b/7/p1.html\">上一页</a><select><option "
         "value=\"/b/7/p1.html\">1</option><option value=\"/b/7/p2.html\">2</option></select>"
         "<a href=\"/b/7/p3.html\">尾页</a></div>\n<ul class=\"list\">" +
             Rows(kNumbered) + "</ul>",
         kNumbered},
        // A script shows the tab; the rows themselves are not hidden.
        {"CatalogInATabAScriptShows", "<style>.tab{color:red}</style>",
         kSiteNavigation + ("<div class=\"tab hidden\" hidden=\"\"><ul class=\"list\">" +
                            Rows(kNumbered) + "</ul></div>"),
         kNumbered},
        {"TemplateRowInAScript", "",
         "<ul class=\"list\">" + Rows(kNumbered) +
             "</ul><script type=\"text/html\"><li><a href=\"/b/7/{id}.html\">{title}</a></li>"
             "<li><a href=\"/b/7/{id}.html\">{title}</a></li></script>",
         kNumbered},
        {"TagsAndTextsOverLines", "",
         "<ul class=\"list\">\n<li><a\n href=\"/b/7/1001.html\"\n>第1章\n名字</a></li>\n"
         "<li><a "
         "href=\"/b/7/1002.html\">\n第2章</a></li>\n<li><a\nhref=\"/b/7/1003.html\">第3章</a></"
         "li>\n"
         "<li><a href=\"/b/7/1004.html\"\n title=\"x\">第4章</a></li>\n"
         "<li><a\nhref=\"/b/7/1005.html\">第5章</a></li>\n<li><a\n"
         "href=\"/b/7/1006.html\">第6章</a></li></ul>",
         kNumbered},
    };
}

class LayoutClassTest : public ::testing::TestWithParam<LayoutCase> {
  protected:
    // One site serves the whole suite. Each case adds its own page at /layout/ plus its name, so
    // the cases share the server but not paths.
    static void SetUpTestSuite() {
        s_site = std::make_unique<demo::DemoSite>(demo::SiteOptions{});
        ASSERT_TRUE(s_site->start());
    }
    static void TearDownTestSuite() { s_site.reset(); }

    static std::unique_ptr<demo::DemoSite> s_site;
};
// Stays null until SetUpTestSuite runs.
std::unique_ptr<demo::DemoSite> LayoutClassTest::s_site;

TEST_P(LayoutClassTest, listsTheChaptersAloneInOrder) {
    const LayoutCase& layout = GetParam();
    const std::string path = std::string("/layout/") + layout.name + "/";
    s_site->addPage(path, GbkPage(layout.head, layout.body));
    testing::MemoryControls controls;
    controls.setAddress(s_site->url(path));
    const TableOfContents toc = CollectTableOfContents(s_site->url(path), controls);
    TextArray expected;
    for (const std::string& chapter : layout.chapters) {
        // The expected paths become absolute addresses through the same site, so they compare
        // directly with the collected URLs.
        expected.push_back(s_site->url(chapter));
    }
    EXPECT_EQ(toc.urls, expected);
    // The titles must pair one to one with the kept addresses.
    EXPECT_EQ(toc.titles.size(), toc.urls.size());
}

// Each instantiation takes its test name from the case's name.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutClassTest, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill
