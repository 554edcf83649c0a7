// Chapter extraction over a warm local demo site. Each chapter is three pages (two of them
// continuation pages) of about 30 KB of GBK markup: the demo site's page with a longer text
// block and the side panels of link lists and scripts that real sites carry. Reported: chapters
// per second on one thread and on six, and the parts of one call measured on their own,
// among them the choice of the story on the usual layout and on one where the page must be
// read as a document.

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>

#include "content/chapter_text.h"
#include "content/continuation_link.h"
#include "content/filter_rules.h"
#include "content/han_count.h"
#include "content/main_block.h"
#include "content/story_choice.h"
#include "content/story_element.h"
#include "content/text_cleanup.h"
#include "core/codepage.h"
#include "core/shared_state.h"
#include "core/text_rules.h"
#include "tests/support/memory_controls.h"
#include "tests/support/read_file.h"
#include "tools/demo_site/demo_pages.h"
#include "tools/demo_site/demo_site.h"
#include "tools/demo_site/prose.h"
#include "web/charset.h"
#include "web/fetch_page.h"
#include "web/init_web.h"

namespace quill {
namespace {

constexpr int kChapters = 60;
constexpr std::size_t kPageBytes = 30 * 1024;
constexpr int kTextParagraphs = 24;
constexpr int kThreadsAtOnce = 6;
// The chapters measured are those of three pages.
constexpr int kPartsPerChapter = 3;

demo::Prose PartProse(int chapter, int part) {
    return demo::Prose(static_cast<std::uint64_t>(chapter) * 16 + static_cast<std::uint64_t>(part));
}

// The first paragraph LongerText gives a part: found in a chapter's text only when that part
// was read.
Text FirstParagraph(int chapter, int part) {
    return PartProse(chapter, part).Paragraph();
}

// The last paragraph LongerText gives a part.
Text LastParagraph(int chapter, int part) {
    demo::Prose prose = PartProse(chapter, part);
    Text paragraph;
    for (int i = 0; i < kTextParagraphs; ++i) {
        paragraph = prose.Paragraph();
    }
    return paragraph;
}

// About 2,500 Han characters of prose per page, as the text of a real chapter page holds.
Text LongerText(int chapter, int part) {
    demo::Prose prose = PartProse(chapter, part);
    TextArray paragraphs;
    for (int i = 0; i < kTextParagraphs; ++i) {
        paragraphs.push_back(prose.Paragraph());
    }
    return JoinTexts(paragraphs, "<br><br>") + "<br><br>";
}

Text ScriptBlock(int index) {
    return "<script type=\"text/javascript\">(window.slots=window.slots||[]).push({id:'u" +
           DecimalText(index) + "',container:'ad_" + DecimalText(index) +
           "',size:'20,5',display:'inlay-fix'});</script>\r\n";
}

Text BookItem(demo::Prose& prose, int index) {
    return "<li><span class=\"s1\">[" + prose.Words(2, 2) +
           "]</span><span class=\"s2\"><a href=\"/book/" + DecimalText(index) + "/\">" +
           prose.Words(2, 6) + "</a></span><span class=\"s4\">" + prose.Words(2, 3) +
           "</span></li>\r\n";
}

// Link lists and script slots until the page reaches its size.
Text SidePanels(int chapter, std::size_t pageBytes) {
    demo::Prose prose(static_cast<std::uint64_t>(chapter) + 7919);
    Text panels = "<div class=\"side\"><h3>" + Gbk("热门推荐") + "</h3><ul>\r\n";
    for (int index = 1; pageBytes + panels.size() < kPageBytes; ++index) {
        panels += index % 12 == 0
                      ? "</ul></div>\r\n" + ScriptBlock(index) + "<div class=\"side\"><ul>\r\n"
                      : BookItem(prose, index);
    }
    return panels + "</ul></div>\r\n";
}

Text RealisticPage(const demo::DemoBook& book, int chapter, int part) {
    Text page = RenderChapterPage(book, chapter, part, "gbk");
    page = ReplaceText(page, "<div id=\"content\">",
                       "<div id=\"content\">" + LongerText(chapter, part));
    const std::size_t body = page.rfind("</body>");
    return page.insert(body, SidePanels(chapter, page.size()));
}

// The demo site with every three-page chapter made realistic, and the list over it.
class BenchSite final {
  public:
    BenchSite() : m_site({{kChapters, 50}, demo::Encoding::Gbk, 0, {}}) {
        InitWeb();
        m_started = m_site.start();
        const demo::DemoBook& book = m_site.book();
        for (int chapter = 0; chapter < book.chapterCount(); ++chapter) {
            if (book.partCount(chapter) == kPartsPerChapter) {
                addChapter(book, chapter);
            }
        }
        m_state.ChapterUrls = m_site.chapterAddresses();
        m_state.ChapterTitles = book.chapterTitles();
        m_state.SiteRoot = m_site.url("");
        m_controls.setFilter(true, Gbk("过滤规则1\r\n过滤规则2\r\n过滤规则3"));
        warmUp();
    }

    bool started() const { return m_started; }
    const SharedState& state() const { return m_state; }
    const Controls& controls() const { return m_controls; }
    const std::vector<int>& rows() const { return m_rows; }
    const std::vector<std::string>& addresses() const { return m_addresses; }
    const TextArray& pages() const { return m_pages; }
    // The same pages as the site serves them, from memory: an address the site does not
    // serve gives the empty text, as an unreadable page does.
    Text pageAt(const Text& address) const {
        const auto found = m_pageOf.find(address);
        return found == m_pageOf.end() ? Text() : found->second;
    }

  private:
    void addChapter(const demo::DemoBook& book, int chapter) {
        m_rows.push_back(chapter);
        for (int part = 0; part < kPartsPerChapter; ++part) {
            const std::string path = demo::ChapterPath(chapter, part);
            m_pages.push_back(RealisticPage(book, chapter, part));
            m_site.addPage(path, m_pages.back());
            m_addresses.push_back(m_site.url(path));
            m_pageOf.emplace(m_addresses.back(), m_pages.back());
        }
    }

    // Every page fetched once, so the connections are open and nothing is built while timed.
    void warmUp() {
        for (const std::string& address : m_addresses) {
            FetchPage(address);
        }
    }

    demo::DemoSite m_site;
    bool m_started = false;
    SharedState m_state;
    testing::MemoryControls m_controls;
    std::vector<int> m_rows;
    std::vector<std::string> m_addresses;
    TextArray m_pages;
    std::map<Text, Text> m_pageOf;
};

BenchSite& Site() {
    static BenchSite site;
    return site;
}

bool Ready(benchmark::State& bench) {
    if (!Site().started()) {
        bench.SkipWithError("the demo site cannot bind a port");
        return false;
    }
    return true;
}

std::size_t TotalBytes(const TextArray& pages) {
    std::size_t bytes = 0;
    for (const Text& page : pages) {
        bytes += page.size();
    }
    return bytes;
}

bool HoldsText(const Text& text, const Text& piece) {
    return FindText(text, piece) != -1;
}

bool HoldsEveryPart(const Text& text, int chapter) {
    for (int part = 0; part < kPartsPerChapter; ++part) {
        if (!HoldsText(text, FirstParagraph(chapter, part))) {
            return false;
        }
    }
    return true;
}

// Extracts chapter after chapter from `pages`; false when a chapter came back without all of
// its pages, so that no figure is reported for work skipped.
bool ExtractChapters(benchmark::State& bench, const PageSource& pages) {
    const std::vector<int>& rows = Site().rows();
    std::size_t next = static_cast<std::size_t>(bench.thread_index());
    for (auto _ : bench) {
        const int row = rows[next % rows.size()];
        const std::optional<Text> text =
            ExtractChapterText(Site().state(), Site().controls(), row, false, pages);
        if (!text || !HoldsEveryPart(*text, row)) {
            bench.SkipWithError("a chapter came back without all of its pages");
            return false;
        }
        next += static_cast<std::size_t>(bench.threads());
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.SetLabel("chapters");
    return true;
}

void BM_ExtractChapterText(benchmark::State& bench) {
    if (Ready(bench)) {
        ExtractChapters(bench, WebPages());
    }
}
BENCHMARK(BM_ExtractChapterText)
    ->Threads(1)
    ->Threads(kThreadsAtOnce)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The work of ExtractChapterText without the fetch: the pages come from memory. The bytes are
// those of the chapters' GBK markup, per second of this thread's CPU time.
void BM_ExtractChapterTextFromMemory(benchmark::State& bench) {
    if (!Ready(bench)) {
        return;
    }
    const PageSource pages = [](const Text& address) { return Site().pageAt(address); };
    if (ExtractChapters(bench, pages)) {
        bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * kPartsPerChapter *
                                                          TotalBytes(Site().pages()) /
                                                          Site().pages().size()));
    }
}
BENCHMARK(BM_ExtractChapterTextFromMemory)->Unit(benchmark::kMicrosecond);

// The parts of one chapter: three fetches, three page conversions, three block choices, three
// link searches, one HtmlToText. Each over the same three pages.

void BM_FetchThreePages(benchmark::State& bench) {
    if (!Ready(bench)) {
        return;
    }
    const std::vector<std::string>& addresses = Site().addresses();
    std::size_t next = 0;
    for (auto _ : bench) {
        for (int part = 0; part < kPartsPerChapter; ++part) {
            benchmark::DoNotOptimize(FetchPage(addresses[next++ % addresses.size()]));
        }
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_FetchThreePages)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The chapter and part that page `index` of the site's pages belongs to.
struct PagePlace {
    int chapter;
    int part;
};

PagePlace PlaceOf(std::size_t index) {
    return {Site().rows()[index / kPartsPerChapter], static_cast<int>(index % kPartsPerChapter)};
}

// Runs `part` over the three pages of a chapter, chapter after chapter; `pages` holds the
// pages in the form `part` takes. Before the timing, `gaveItsWork` checks what `part` gives for
// every page, so that a step that skipped its work cannot report a figure.
template <typename Page, typename Part, typename Check>
void OverThreePages(benchmark::State& bench, const std::vector<Page>& pages, Part part,
                    Check gaveItsWork) {
    if (!Ready(bench)) {
        return;
    }
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (!gaveItsWork(part(pages[index]), PlaceOf(index))) {
            bench.SkipWithError("the step did not give what the page holds");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : bench) {
        for (int page = 0; page < kPartsPerChapter; ++page) {
            benchmark::DoNotOptimize(part(pages[next++ % pages.size()]));
        }
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * kPartsPerChapter *
                                                      TotalBytes(Site().pages()) / pages.size()));
}

// Every page converted for the engine once, as an extraction converts it.
const std::vector<Subject>& PageSubjects() {
    static const std::vector<Subject> subjects = [] {
        std::vector<Subject> converted;
        for (const Text& page : Site().pages()) {
            converted.emplace_back(page);
        }
        return converted;
    }();
    return subjects;
}

void BM_ConvertPage(benchmark::State& bench) {
    OverThreePages(
        bench, Site().pages(), [](const Text& page) { return Subject(page); },
        [](const Subject& subject, PagePlace place) {
            return HoldsText(subject.ToText(), FirstParagraph(place.chapter, place.part));
        });
}
BENCHMARK(BM_ConvertPage)->Unit(benchmark::kMicrosecond);

void BM_HasUtfCharset(benchmark::State& bench) {
    OverThreePages(
        bench, PageSubjects(), [](const Subject& page) { return HasUtfCharset(page); },
        [](bool utf, PagePlace) { return !utf; });
}
BENCHMARK(BM_HasUtfCharset)->Unit(benchmark::kMicrosecond);

void BM_ChooseMainBlock(benchmark::State& bench) {
    OverThreePages(
        bench, PageSubjects(), [](const Subject& page) { return ChooseMainBlock(page); },
        [](const Text& block, PagePlace place) {
            return HoldsText(block, FirstParagraph(place.chapter, place.part));
        });
}
BENCHMARK(BM_ChooseMainBlock)->Unit(benchmark::kMicrosecond);

// The choice between the block and the document's story element. On the usual layout the
// block holds the story and the page is never read as a document: the figure must match
// BM_ChooseMainBlock's.
void BM_ChooseStoryMarkupUsualLayout(benchmark::State& bench) {
    OverThreePages(
        bench, PageSubjects(), [](const Subject& page) { return ChooseStoryMarkup(page); },
        [](const Text& markup, PagePlace place) {
            return HoldsText(markup, FirstParagraph(place.chapter, place.part)) &&
                   HoldsText(markup, "<br><br>");
        });
}
BENCHMARK(BM_ChooseStoryMarkupUsualLayout)->Unit(benchmark::kMicrosecond);

// The same pages with one div per paragraph: no block holds the story, so each page is read
// as a document.
const std::vector<Subject>& DivPerParagraphPages() {
    static const std::vector<Subject> subjects = [] {
        std::vector<Subject> converted;
        for (const Text& page : Site().pages()) {
            converted.emplace_back(ReplaceText(page, "<br><br>", "</div>\r\n<div>"));
        }
        return converted;
    }();
    return subjects;
}

void BM_ChooseStoryMarkupDivPerParagraph(benchmark::State& bench) {
    OverThreePages(
        bench, DivPerParagraphPages(), [](const Subject& page) { return ChooseStoryMarkup(page); },
        [](const Text& markup, PagePlace place) {
            return HoldsText(markup, FirstParagraph(place.chapter, place.part)) &&
                   HoldsText(markup, LastParagraph(place.chapter, place.part)) &&
                   !HoldsText(markup, "<div>");
        });
}
BENCHMARK(BM_ChooseStoryMarkupDivPerParagraph)->Unit(benchmark::kMicrosecond);

// The document step alone on the same pages: parse, scores and lines.
void BM_FindStoryTextDivPerParagraph(benchmark::State& bench) {
    OverThreePages(
        bench, DivPerParagraphPages(),
        [](const Subject& page) { return FindStoryText(page.Utf8()).markup; },
        [](const Text& markup, PagePlace place) {
            return HoldsText(markup, FirstParagraph(place.chapter, place.part)) &&
                   HoldsText(markup, LastParagraph(place.chapter, place.part));
        });
}
BENCHMARK(BM_FindStoryTextDivPerParagraph)->Unit(benchmark::kMicrosecond);

// Saved real chapter pages beside the project (never part of it) whose story the markup search
// misses: the second step on the layouts it exists for. Each page is read as an extraction reads
// its first page; only pages whose chosen markup differs from the search's block count.
std::vector<Subject> SavedPagesThatNeedTheDocument() {
    std::vector<Subject> pages;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(QUILL_CORPUS_DIR, error)) {
        const std::string name = entry.path().filename().string();
        if (name.front() != 'c' || entry.path().extension() != ".html") {
            continue;
        }
        const Subject raw(testing::ReadFile(entry.path()));
        Subject page(IsUtf8Page(raw, {}) ? Utf8ToGbk(raw.ToText()) : raw.ToText());
        if (ChooseStoryMarkup(page) != ChooseMainBlock(page)) {
            pages.push_back(std::move(page));
        }
    }
    return pages;
}

void BM_ChooseStoryMarkupSavedPages(benchmark::State& bench) {
    const std::vector<Subject> pages = SavedPagesThatNeedTheDocument();
    if (pages.empty()) {
        bench.SkipWithError("no saved page needs the document step (is ../shared/corpus there?)");
        return;
    }
    TextArray expected;
    std::int64_t bytes = 0;
    for (const Subject& page : pages) {
        expected.push_back(ChooseStoryMarkup(page));
        bytes += static_cast<std::int64_t>(page.ToText().size());
    }
    for (auto _ : bench) {
        for (std::size_t k = 0; k < pages.size(); ++k) {
            if (ChooseStoryMarkup(pages[k]) != expected[k]) {
                bench.SkipWithError("the step gave another text on the same page");
                return;
            }
        }
    }
    bench.counters["pages"] = static_cast<double>(pages.size());
    bench.SetBytesProcessed(bench.iterations() * bytes);
}
BENCHMARK(BM_ChooseStoryMarkupSavedPages)->Unit(benchmark::kMicrosecond);

void BM_FindContinuationLink(benchmark::State& bench) {
    // The first two pages of a three-page chapter link to their next page.
    OverThreePages(
        bench, PageSubjects(), [](const Subject& page) { return FindContinuationLink(page); },
        [](const Text& link, PagePlace place) {
            return place.part + 1 == kPartsPerChapter || !link.empty();
        });
}
BENCHMARK(BM_FindContinuationLink)->Unit(benchmark::kMicrosecond);

void BM_CountHanCharsOfPage(benchmark::State& bench) {
    OverThreePages(
        bench, PageSubjects(), [](const Subject& page) { return CountHanChars(page); },
        [](int count, PagePlace place) {
            return count > CountHanChars(Subject(FirstParagraph(place.chapter, place.part)));
        });
}
BENCHMARK(BM_CountHanCharsOfPage)->Unit(benchmark::kMicrosecond);

// The chosen blocks of each chapter's three pages, as HtmlToText gets them.
TextArray ChapterBlocks() {
    const std::vector<Subject>& pages = PageSubjects();
    TextArray chapters;
    for (std::size_t first = 0; first + 2 < pages.size(); first += kPartsPerChapter) {
        chapters.push_back(ChooseMainBlock(pages[first]) + kCrLf +
                           ChooseMainBlock(pages[first + 1]) + kCrLf +
                           ChooseMainBlock(pages[first + 2]) + kCrLf);
    }
    return chapters;
}

void BM_HtmlToTextOfChapter(benchmark::State& bench) {
    if (!Ready(bench)) {
        return;
    }
    const TextArray chapters = ChapterBlocks();
    for (std::size_t index = 0; index < chapters.size(); ++index) {
        if (!HoldsEveryPart(HtmlToText(chapters[index]), Site().rows()[index])) {
            bench.SkipWithError("a chapter's text lost one of its pages");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(HtmlToText(chapters[next++ % chapters.size()]));
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_HtmlToTextOfChapter)->Unit(benchmark::kMicrosecond);

void BM_PlaceholderFilters(benchmark::State& bench) {
    if (!Ready(bench)) {
        return;
    }
    // The placeholder rules match nothing: the text comes back whole.
    const Subject lines = HtmlToLines(ChapterBlocks().front());
    if (ApplyFilterRules(lines, Site().controls()).ToText() != lines.ToText()) {
        bench.SkipWithError("the placeholder rules changed the text");
        return;
    }
    for (auto _ : bench) {
        benchmark::DoNotOptimize(ApplyFilterRules(lines, Site().controls()));
    }
}
BENCHMARK(BM_PlaceholderFilters)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
