#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/chapter_text.h"
#include "core/codepage.h"
#include "core/shared_state.h"
#include "corpus_manifest.h"
#include "corpus_scoring.h"
#include "corpus_server.h"
#include "next_chapter_link.h"
#include "own_address.h"
#include "page_utf8.h"
#include "tests/support/memory_controls.h"
#include "tests/support/read_file.h"
#include "tests/web/fetch_test_support.h"
#include "toc/table_of_contents.h"
#include "url_resolution.h"
#include "web/page_reader.h"

// Real pages saved from novel sites, kept beside the project and never in it. Every page is
// served from a loopback server at the path of the address it gives for itself (its "saved from"
// mark, og:url, canonical or mobile-agent meta), else at "/<file name>".
//
// Chapter pages are read as a download worker reads them (no continue-button rewrite, filter,
// 转码 or 预处理), as a row of a chapter list. A real list's next row is the next chapter, so
// the next row holds the address the page's own next-chapter navigation names; a page that
// names none is the list's last row. Every address the extraction asks for is read from the
// loopback server at that address's path, so nothing leaves the machine.
//
// Table-of-contents pages are parsed from their loopback address. Its reads cannot be
// redirected, so a page whose 下一页 link names another host is not parsed.

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr double kChapterRecallBar = 0.95;
constexpr double kChapterPrecisionBar = 0.90;
constexpr double kLinkRecallBar = 0.98;
constexpr double kLinkPrecisionBar = 0.95;

// Pages left out, with the reason printed in their place.
struct Exclusion {
    const char* filePrefix;
    const char* reason;
};
constexpr Exclusion kExclusions[] = {
    {"c04_", "excluded: its saved bytes are damaged (double-encoded UTF-8, no Han characters)"},
};

const Exclusion* ExclusionOf(const std::string& file) {
    for (const Exclusion& exclusion : kExclusions) {
        if (file.rfind(exclusion.filePrefix, 0) == 0) {
            return &exclusion;
        }
    }
    return nullptr;
}

struct PageResult {
    double recall = 0;
    double precision = 0;
    std::optional<bool> orderKept; // tables of contents only
    bool passed = false;
    std::string note;
};

std::string GoldFile(const std::string& page, const char* extension) {
    return page.substr(0, page.rfind('.')) + extension;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

class CorpusRunner {
  public:
    explicit CorpusRunner(fs::path folder) : m_folder(std::move(folder)) { testing::InitWebOnce(); }

    PageResult run(const testing::CorpusPage& page) {
        const Text bytes = testing::ReadFile(m_folder / page.file);
        const std::string utf8 = testing::PageAsUtf8(bytes);
        const std::string own = testing::OwnAddress(utf8);
        const std::string path = own.empty() ? "/" + page.file : testing::PathOf(own);
        m_server.serve(path, bytes, testing::ServedContentType(page));
        const std::string address = m_server.url(path);
        if (page.kind == "chapter") {
            return runChapter(page, utf8, address);
        }
        return runTableOfContents(page, utf8, address);
    }

  private:
    // Any address at all, read from the loopback server at its path.
    Text readOnLoopback(const Text& address) {
        return ReadPage(m_server.url(testing::PathOf(address)));
    }

    PageResult runChapter(const testing::CorpusPage& page, const std::string& utf8,
                          const std::string& address) {
        SharedState state;
        state.SiteRoot = m_server.url("");
        state.ChapterUrls = {address};
        const std::string next = testing::NextChapterLink(utf8, address);
        if (!next.empty()) {
            state.ChapterUrls.push_back(next);
        }
        state.ChapterTitles.resize(state.ChapterUrls.size());
        testing::MemoryControls controls;
        controls.setAddress(address);
        const std::optional<Text> text = ExtractChapterText(
            state, controls, 0, false, [this](const Text& at) { return readOnLoopback(at); });
        const std::string gold = testing::ReadFile(m_folder / GoldFile(page.file, ".gold.txt"));
        const testing::TextScore score =
            testing::ScoreChapterText(gold, text ? ConvertGbkToUtf8(*text) : std::string());
        PageResult result{score.recall, score.precision, std::nullopt,
                          score.recall >= kChapterRecallBar &&
                              score.precision >= kChapterPrecisionBar,
                          next.empty() ? "last row" : "next row named"};
        if (!text) {
            result.note = "a page of the chapter could not be read";
        }
        return result;
    }

    PageResult runTableOfContents(const testing::CorpusPage& page, const std::string& utf8,
                                  const std::string& address) {
        const std::string nextPage = testing::NextPageLink(utf8, address);
        if (!nextPage.empty() && testing::OriginOf(nextPage) != m_server.url("")) {
            return {0, 0, false, false, "not parsed: its 下一页 link leaves the loopback host"};
        }
        testing::MemoryControls controls;
        controls.setAddress(address);
        const TableOfContents toc = CollectTableOfContents(address, controls);
        std::vector<std::string> found;
        for (const Text& url : toc.urls) {
            found.push_back(ConvertGbkToUtf8(url));
        }
        std::vector<std::string> gold;
        for (const std::string& line :
             Lines(testing::ReadFile(m_folder / GoldFile(page.file, ".gold.tsv")))) {
            gold.push_back(testing::ResolveAgainst(address, line.substr(0, line.find('\t'))));
        }
        const testing::LinkScore score = testing::ScoreLinks(gold, found);
        const bool passed = score.recall >= kLinkRecallBar &&
                            score.precision >= kLinkPrecisionBar && score.orderKept;
        return {score.recall, score.precision, score.orderKept, passed,
                std::to_string(found.size()) + " links found, " + std::to_string(gold.size()) +
                    " in gold"};
    }

    fs::path m_folder;
    testing::CorpusServer m_server;
};

void PrintHeader(const fs::path& folder) {
    std::printf("Corpus: %s\n", folder.c_str());
    std::printf("chapter: Han characters only (whitespace and all else deleted), recall and "
                "precision of their longest common subsequence with the gold; bar %.2f / %.2f\n",
                kChapterRecallBar, kChapterPrecisionBar);
    std::printf("toc: hrefs resolved against the page address, recall and precision of the links "
                "shared with the gold (as multisets); order kept when the shared links come in "
                "gold order; bar %.2f / %.2f, order kept\n",
                kLinkRecallBar, kLinkPrecisionBar);
    std::printf("%-32s %-8s %7s %9s %6s  %-6s %s\n", "page", "kind", "recall", "precision", "order",
                "result", "note");
}

void PrintRow(const testing::CorpusPage& page, const PageResult& result) {
    const char* order = !result.orderKept ? "-" : *result.orderKept ? "kept" : "lost";
    std::printf("%-32s %-8s %7.3f %9.3f %6s  %-6s %s\n", page.file.c_str(), page.kind.c_str(),
                result.recall, result.precision, order, result.passed ? "PASS" : "FAIL",
                result.note.c_str());
}

TEST(CorpusRunner, everyUsablePage_meetsTheBar) {
    const fs::path folder = QUILL_CORPUS_DIR;
    if (!fs::is_directory(folder)) {
        GTEST_SKIP() << "No corpus at " << folder << ": the real-page runner is skipped.";
    }
    const std::vector<testing::CorpusPage> pages = testing::ReadManifest(folder / "MANIFEST.tsv");
    ASSERT_FALSE(pages.empty()) << "The corpus at " << folder << " lists no page.";
    CorpusRunner runner(folder);
    PrintHeader(folder);
    int usable = 0;
    int passed = 0;
    for (const testing::CorpusPage& page : pages) {
        if (const Exclusion* exclusion = ExclusionOf(page.file)) {
            std::printf("%-32s %-8s %s\n", page.file.c_str(), page.kind.c_str(), exclusion->reason);
            continue;
        }
        const PageResult result = runner.run(page);
        PrintRow(page, result);
        ++usable;
        passed += result.passed ? 1 : 0;
        EXPECT_TRUE(result.passed) << page.file << " is below the bar: recall " << result.recall
                                   << ", precision " << result.precision;
    }
    std::printf("%d of %d usable pages pass\n", passed, usable);
    std::fflush(stdout);
}

} // namespace
} // namespace quill
