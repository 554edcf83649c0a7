/*
 * Checks the toc, chapter and help subcommands of quillarch-cli against the demo site.
 * ExpectedListing builds the tab-separated listing from the site's own data, converting its GBK
 * titles to UTF-8. The JSON test runs a small Python script that parses the CLI's JSON and prints
 * that same listing, so both output forms meet one expected string. The chapter test picks a book
 * length whose last chapter spans several pages, and compares the printed text with the site's
 * text after turning CR LF into LF.
 */
#include <filesystem>
#include <fstream>

#include "cli_fixture.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "tools/demo_site/demo_book.h"

namespace quill::testing {
namespace {

// The book title, then "number TAB title TAB address" per chapter, as the demo site lists them.
std::string ExpectedListing(const demo::DemoSite& site) {
    // The site holds its title in code page 936; the CLI prints UTF-8.
    std::string listing = ConvertGbkToUtf8(site.book().title()) + "\n";
    const std::vector<std::string> addresses = site.chapterAddresses();
    // Numbers are 1-based: the first address is listed as 1.
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        listing += std::to_string(i + 1) + "\t" + ConvertGbkToUtf8(site.book().chapterTitles()[i]) +
                   "\t" + addresses[i] + "\n";
    }
    return listing;
}

// Reads the JSON document on stdin with Python's own parser and prints it as the tab-separated
// listing; any document that does not parse fails it.
const char kJsonToListing[] = R"(import json, sys
d = json.load(sys.stdin)
assert d["complete"] is True
print(d["title"])
for c in d["chapters"]:
    print(c["number"], c["title"], c["url"], sep="\t")
)";

// A fixed path. The JSON test is skipped when nothing is there.
const char kPython[] = "/usr/bin/python3";

TEST_F(CliTest, toc_listsEveryRowTabSeparated) {
    startSite(23);

    const ProcessResult run = runCli({"toc", tocAddress()});

    EXPECT_TRUE(run.exitedWith(0)) << run.err;
    EXPECT_EQ(run.out, ExpectedListing(site()));
}

TEST_F(CliTest, tocJson_parsesAsJsonAndListsEveryRow) {
    if (!std::filesystem::exists(kPython)) {
        GTEST_SKIP() << "no " << kPython << " to parse the document with";
    }
    startSite(23);
    // A title with a quote, a backslash and a tab must survive the quoting.
    site().addPage("/odd/", "<html><head><title>" + Gbk("奇书") + "</title></head><body>" +
                                "<a href=\"/odd/1.html\">" + Gbk("第1章 \"引\"\\子") +
                                "</a><a href=\"/odd/2.html\">" + Gbk("第2章\t起") +
                                "</a><a href=\"/odd/3.html\">" + Gbk("第3章 终") +
                                "</a></body></html>");

    const ProcessResult run = runCli({"toc", "--json", tocAddress()});
    // The odd list is read through its own address, not through the book's list.
    const ProcessResult odd = runCli({"toc", "--json", site().url("/odd/")});

    ASSERT_TRUE(run.exitedWith(0)) << run.err;
    ASSERT_TRUE(odd.exitedWith(0)) << odd.err;
    const auto json = m_root.path() / "toc.json";
    // The JSON is written to a file because RunProcess takes stdin only from a file.
    std::ofstream(json, std::ios::binary) << run.out;
    const ProcessResult parsed =
        RunProcess({kPython, "-c", kJsonToListing}, m_root.path(), kRunBound, json);
    EXPECT_TRUE(parsed.exitedWith(0)) << parsed.err;
    EXPECT_EQ(parsed.out, ExpectedListing(site()));
    const auto oddJson = m_root.path() / "odd.json";
    std::ofstream(oddJson, std::ios::binary) << odd.out;
    const ProcessResult oddParsed =
        RunProcess({kPython, "-c", kJsonToListing}, m_root.path(), kRunBound, oddJson);
    EXPECT_TRUE(oddParsed.exitedWith(0)) << oddParsed.err;
    const std::string base = site().url("/odd/");
    // Python prints the tab inside 第2章\t起 as part of the title, so that line has four
    // tab-separated fields.
    EXPECT_EQ(oddParsed.out, "奇书\n1\t第1章 \"引\"\\子\t" + base + "1.html\n2\t第2章\t起\t" +
                                 base + "2.html\n3\t第3章 终\t" + base + "3.html\n");
}

// The last chapter, so that no "下一章" link leads on; one split over "下一页" pages.
int ChaptersEndingInASplitOne() {
    int chapters = 3;
    // Grows the book from 3 chapters until its last chapter has at least two parts, stopping at
    // 50. The ASSERT_GE in the test catches reaching 50 without such a chapter.
    while (chapters < 50 && demo::DemoBook({chapters, 10}).partCount(chapters - 1) < 2) {
        ++chapters;
    }
    return chapters;
}

TEST_F(CliTest, chapter_printsTheWholeTextAsTheViewerShowsIt) {
    const int chapters = ChaptersEndingInASplitOne();
    startSite(chapters);
    const int last = chapters - 1;
    ASSERT_GE(site().book().partCount(last), 2);

    const ProcessResult run = runCli({"chapter", site().chapterAddresses()[last]});

    EXPECT_TRUE(run.exitedWith(0)) << run.err;
    // The site's text is code page 936 with CR LF. The CLI prints UTF-8 with LF and adds one final
    // line break.
    EXPECT_EQ(run.out,
              ConvertGbkToUtf8(ReplaceText(site().book().chapterText(last), kCrLf, "\n")) + "\n");
    // A single chapter writes nothing to stderr.
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_F(CliTest, help_isPrintedOnStdoutAndExitsZero) {
    // --help after get prints that subcommand's help, which names --filter-file.
    const ProcessResult run = runCli({"get", "--help"});

    EXPECT_TRUE(run.exitedWith(0));
    EXPECT_NE(run.out.find("--filter-file"), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty());
}

} // namespace
} // namespace quill::testing
