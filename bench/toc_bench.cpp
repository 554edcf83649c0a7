// Table-of-contents parsing of a large book from the local demo site. The figure that counts
// is the time spent outside fetching: parsing, link resolution and the chapter selection.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

#include "core/text_rules.h"
#include "tests/support/memory_controls.h"
#include "toc/document_step.h"
#include "toc/table_of_contents.h"
#include "tools/demo_site/demo_site.h"
#include "web/fetch_page.h"
#include "web/init_web.h"
#include "web/page_reader.h"

namespace quill {
namespace {

constexpr int kChapters = 10000;
constexpr int kTocPageSize = 100;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One site for the whole run, started on first use and stopped at exit.
class BenchSite {
  public:
    BenchSite() : m_site(demo::SiteOptions{{kChapters, kTocPageSize}, demo::Encoding::Gbk, 0, {}}) {
        InitWeb();
        m_started = m_site.start();
        for (int page = 1; page <= m_site.book().tocPageCount(); ++page) {
            m_tocPages.push_back(m_site.url(demo::TocPagePath(page)));
        }
    }
    static BenchSite& instance() {
        static BenchSite site;
        return site;
    }

    bool started() const { return m_started; }
    std::string tocAddress() const { return m_site.tocAddress(); }
    const std::vector<std::string>& tocPages() const { return m_tocPages; }

  private:
    demo::DemoSite m_site;
    bool m_started = false;
    std::vector<std::string> m_tocPages;
};

double FetchAll(const std::vector<std::string>& addresses) {
    const Clock::time_point start = Clock::now();
    for (const std::string& address : addresses) {
        benchmark::DoNotOptimize(FetchPage(address));
    }
    return SecondsSince(start);
}

// Each iteration fetches the same pages alone, then parses them; the iteration's time is the
// difference, and the two parts are reported as counters.
void BM_CollectTableOfContentsOutsideFetching(benchmark::State& state) {
    BenchSite& site = BenchSite::instance();
    if (!site.started()) {
        state.SkipWithError("the demo site cannot listen");
        return;
    }
    testing::MemoryControls controls;
    controls.setAddress(site.tocAddress());
    double fetchSeconds = 0;
    double totalSeconds = 0;
    for (auto _ : state) {
        const double fetch = FetchAll(site.tocPages());
        const Clock::time_point start = Clock::now();
        const TableOfContents toc = CollectTableOfContents(site.tocAddress(), controls);
        const double total = SecondsSince(start);
        if (toc.urls.size() != static_cast<std::size_t>(kChapters)) {
            state.SkipWithError("the parse did not find every chapter");
            return;
        }
        state.SetIterationTime(std::max(0.0, total - fetch));
        fetchSeconds += fetch;
        totalSeconds += total;
    }
    using benchmark::Counter;
    state.counters["total_ms"] = Counter(totalSeconds * 1000, Counter::kAvgIterations);
    state.counters["fetch_only_ms"] = Counter(fetchSeconds * 1000, Counter::kAvgIterations);
    state.counters["pages"] = static_cast<double>(site.tocPages().size());
}
BENCHMARK(BM_CollectTableOfContentsOutsideFetching)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The selection alone over n chapter links among navigation links, a tenth of them repeated.
void BM_SelectChapterLinks(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    TextArray titles;
    TextArray urls;
    for (int i = 0; i < n; ++i) {
        const int chapter = i % 10 == 9 ? i - 5 : i;
        titles.push_back("c" + std::to_string(chapter));
        urls.push_back("http://127.0.0.1:8808/book/1/" + std::to_string(1000000 + chapter) +
                       ".html");
    }
    for (auto _ : state) {
        TextArray keptTitles = titles;
        TextArray keptUrls = urls;
        SelectChapterLinks(keptTitles, keptUrls);
        benchmark::DoNotOptimize(keptUrls.data());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_SelectChapterLinks)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

constexpr int kOnePageChapters = 2000;

// A book whose whole list is on one page, as the pattern rules read it.
struct OnePageBook {
    OnePageBook()
        : site(
              demo::SiteOptions{{kOnePageChapters, kOnePageChapters}, demo::Encoding::Gbk, 0, {}}) {
        InitWeb();
        if (!site.start()) {
            return;
        }
        page = ReadPage(site.tocAddress());
        controls.setAddress(site.tocAddress());
        toc = CollectTableOfContents(site.tocAddress(), controls);
    }
    static OnePageBook& instance() {
        static OnePageBook book;
        return book;
    }
    // The page's links are plain, so the link pattern matches every "href" on it.
    PagesRead read(const Text& text) const {
        std::size_t hrefs = 0;
        for (int at = FindTextIgnoreCase(text, "href"); at > 0;
             at = FindTextIgnoreCase(text, "href", at + 4)) {
            ++hrefs;
        }
        return {{text}, hrefs};
    }

    demo::DemoSite site;
    testing::MemoryControls controls;
    Text page;
    TableOfContents toc;
};

// The style rule that hides the list's first row; the rules cannot see it, the document can.
const char* const kHidingStyle = "<style>.list li:nth-child(1){display:none}</style></head>";

bool BookListed(benchmark::State& state) {
    if (OnePageBook::instance().toc.urls.size() != static_cast<std::size_t>(kOnePageChapters)) {
        state.SkipWithError("the rules did not list the book");
        return false;
    }
    return true;
}

void CountBytes(benchmark::State& state, const PagesRead& read) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(read.pages.front().size()));
}

// A page whose list the rules read plainly right: the step only looks, never parses.
void BM_DocumentStepOnAPageThatDoesNotNeedIt(benchmark::State& state) {
    OnePageBook& book = OnePageBook::instance();
    if (!BookListed(state)) {
        return;
    }
    const PagesRead read = book.read(book.page);
    TableOfContents toc = book.toc;
    for (auto _ : state) {
        ApplyDocumentStep(toc, read, book.controls.addressText());
        benchmark::DoNotOptimize(toc.urls.data());
    }
    if (toc.urls != book.toc.urls || toc.titles != book.toc.titles) {
        state.SkipWithError("the step changed a list the rules read right");
    }
    CountBytes(state, read);
}
BENCHMARK(BM_DocumentStepOnAPageThatDoesNotNeedIt)->Unit(benchmark::kMicrosecond);

// The same page with a style rule hiding its first row: the step parses it and drops the row.
void BM_DocumentStepOnAPageThatNeedsIt(benchmark::State& state) {
    OnePageBook& book = OnePageBook::instance();
    if (!BookListed(state)) {
        return;
    }
    const PagesRead read = book.read(ReplaceText(book.page, "</head>", kHidingStyle));
    TextArray expected(book.toc.urls.begin() + 1, book.toc.urls.end());
    for (auto _ : state) {
        state.PauseTiming();
        TableOfContents toc = book.toc;
        state.ResumeTiming();
        ApplyDocumentStep(toc, read, book.controls.addressText());
        if (toc.urls != expected || toc.titles.size() != expected.size()) {
            state.SkipWithError("the step did not drop the hidden row alone");
            return;
        }
    }
    CountBytes(state, read);
}
BENCHMARK(BM_DocumentStepOnAPageThatNeedsIt)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
