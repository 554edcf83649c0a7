// A serial that has grown: a 2,000-chapter demo book downloaded whole, then the same book with
// three more chapters parsed and downloaded again over the same output directory, with state
// built anew as after a restart. 20 ms per request, as in the download benchmark.
// Reported: for the full download and the update, the parse's and the batch's wall time (from
// the press of "下载" to the book); the update's share of the full download, batch alone and with
// the parse (the parse reads the list's pages one after another either time); the update's
// requests against the table-of-contents pages plus the new chapters' pages; and the time to
// write the whole book from the store. Each book is checked against the site's text, byte for
// byte. Run twice: with the demo site's list of 50 chapters a page (41 pages), and with the whole
// list on one page, as most real sites print it.
// Goals: the update makes no more than the allowed requests, takes at most 5 % of the full
// download's time, and the book is written from the store in at most a second.

#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

#include "bench/expected_book.h"
#include "core/codepage.h"
#include "core/shared_state.h"
#include "download/download.h"
#include "tests/support/memory_controls.h"
#include "tests/support/read_file.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wait_until.h"
#include "toc/table_of_contents.h"
#include "tools/demo_site/demo_site.h"
#include "web/init_web.h"

namespace quill {
namespace {

constexpr int kChapters = 2000;
constexpr int kNewChapters = 3;
constexpr int kDemoTocPageSize = 50;
constexpr int kDelayMs = 20;
constexpr auto kBatchDeadline = std::chrono::minutes(5);
constexpr auto kTimerPeriod = std::chrono::milliseconds(5);

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point started) {
    return std::chrono::duration<double>(Clock::now() - started).count();
}

demo::SiteOptions Site(int chapters, int tocPageSize) {
    return {{chapters, tocPageSize}, demo::Encoding::Gbk, kDelayMs, {}};
}

// A run of the program: parse the site's list, press "下载", wait for the book.
struct Run {
    SharedState state;
    testing::MemoryControls controls;
    std::optional<DownloadContext> context;
    double parseSeconds = 0;
    double batchSeconds = 0;

    bool parseAndDownload(const demo::DemoSite& site, const std::filesystem::path& output) {
        auto started = Clock::now();
        controls.setAddress(site.tocAddress());
        TableOfContents contents = CollectTableOfContents(site.tocAddress(), controls);
        state.BookTitle = contents.bookTitle;
        state.SiteRoot = contents.siteRoot;
        state.ListAddress = site.tocAddress();
        state.ChapterTitles = std::move(contents.titles);
        state.ChapterUrls = std::move(contents.urls);
        controls.fillRows(state.ChapterTitles);
        context.emplace(state, controls, output);
        ShowStoredRows(*context);
        parseSeconds = SecondsSince(started);
        started = Clock::now();
        StartDownload(*context);
        const bool ended = testing::WaitUntil(
            kBatchDeadline, [this] { return controls.batchCommandsEnabled(); },
            [this] { ShowProgress(*context); }, kTimerPeriod);
        batchSeconds = SecondsSince(started);
        return ended;
    }

    Text book() const { return testing::ReadFile(BookFilePath(*context)); }
};

int NewChapterPages(const demo::DemoBook& book) {
    int pages = 0;
    for (int chapter = kChapters; chapter < book.chapterCount(); ++chapter) {
        pages += book.partCount(chapter);
    }
    return pages;
}

void BM_UpdateGrownBook(benchmark::State& bench) {
    InitWeb();
    const int tocPageSize = static_cast<int>(bench.range(0));
    for (auto _ : bench) {
        testing::ScratchDirectory output;
        demo::DemoSite first(Site(kChapters, tocPageSize));
        if (!first.start()) {
            bench.SkipWithError("the demo site cannot bind a port");
            return;
        }
        first.renderEveryPage();
        const int port = first.port();
        Run full;
        const bool fullEnded = full.parseAndDownload(first, output.path());
        const bool fullRight = full.book() == ExpectedBook(first.book());
        first.stop();

        demo::DemoSite grown(Site(kChapters + kNewChapters, tocPageSize));
        if (!grown.start(port)) {
            bench.SkipWithError("the demo site cannot bind its port again");
            return;
        }
        grown.renderEveryPage();
        Run update;
        const bool updateEnded = update.parseAndDownload(grown, output.path());
        const bool updateRight = update.book() == ExpectedBook(grown.book());
        const int requests = grown.counts().requests;

        const auto started = Clock::now();
        MergeBook(*update.context);
        const double mergeSeconds = SecondsSince(started);

        bench.counters["toc_pages"] = grown.book().tocPageCount();
        bench.counters["full_parse_s"] = full.parseSeconds;
        bench.counters["full_batch_s"] = full.batchSeconds;
        bench.counters["full_requests"] = first.counts().requests;
        bench.counters["update_parse_s"] = update.parseSeconds;
        bench.counters["update_batch_s"] = update.batchSeconds;
        bench.counters["update_share"] = update.batchSeconds / full.batchSeconds;
        bench.counters["update_share_with_parse"] =
            (update.parseSeconds + update.batchSeconds) / (full.parseSeconds + full.batchSeconds);
        bench.counters["update_requests"] = requests;
        bench.counters["allowed_requests"] =
            grown.book().tocPageCount() + NewChapterPages(grown.book());
        bench.counters["book_from_store_s"] = mergeSeconds;
        bench.counters["book_bytes"] = static_cast<double>(update.book().size());
        if (!fullEnded || !updateEnded) {
            bench.SkipWithError("a batch did not end in time");
        } else if (!fullRight || !updateRight || update.book() != ExpectedBook(grown.book())) {
            bench.SkipWithError("a book differs from the site's text");
        }
    }
}

BENCHMARK(BM_UpdateGrownBook)
    ->Arg(kDemoTocPageSize)
    ->Arg(kChapters + kNewChapters)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace quill
