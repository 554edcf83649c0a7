// Whole batches over the demo site: 1,000 chapters (about 1,800 pages), 20 ms per request.
// Each run checks the book it wrote against the site's own text, byte for byte.
//   Clean: every request answers. The floor is requests x 20 ms / 6, six requests at once.
//   FlakyFirstRequests: a tenth of the pages fail their first request (an empty 500 or a closed
//   connection). The floor is the same.
//   ThreeAtOnce: the site refuses a fourth request at once with a 429. The floor is
//   requests x 20 ms / 3, that site's own limit.
// Reported: wall time, the floor, their ratio, the requests the site served, the 429 answers it
// gave, and the CPU time of the whole process (the in-process demo site included).

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sys/resource.h>

#include "bench/expected_book.h"
#include "core/codepage.h"
#include "core/shared_state.h"
#include "download/download.h"
#include "tests/support/memory_controls.h"
#include "tests/support/read_file.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wait_until.h"
#include "tools/demo_site/demo_site.h"
#include "web/init_web.h"

namespace quill {
namespace {

constexpr int kChapters = 1000;
constexpr int kTocPageSize = 50;
constexpr int kDelayMs = 20;
constexpr int kWorkers = 6;
constexpr auto kBatchDeadline = std::chrono::minutes(5);
constexpr auto kTimerPeriod = std::chrono::milliseconds(5);

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int PageCount(const demo::DemoBook& book) {
    int pages = 0;
    for (int chapter = 0; chapter < book.chapterCount(); ++chapter) {
        pages += book.partCount(chapter);
    }
    return pages;
}

Text ReadBook(const std::filesystem::path& output, const demo::DemoBook& book) {
    return testing::ReadFile(output / (ConvertGbkToUtf8(book.title()) + ".txt"));
}

// The list as a parse of the site leaves it.
void ListBook(const demo::DemoSite& site, SharedState& state, testing::MemoryControls& controls) {
    state.BookTitle = site.book().title();
    state.ChapterTitles = site.book().chapterTitles();
    state.ChapterUrls = site.chapterAddresses();
    state.SiteRoot = site.url("");
    controls.setAddress(site.tocAddress());
    controls.fillRows(state.ChapterTitles);
}

// Presses "下载" and plays the window's timer until the batch gives the commands back.
bool RunBatch(DownloadContext& context, const testing::MemoryControls& controls) {
    StartDownload(context);
    return testing::WaitUntil(
        kBatchDeadline, [&controls] { return controls.batchCommandsEnabled(); },
        [&context] { ShowProgress(context); }, kTimerPeriod);
}

// One batch over a fresh site with `faults`, against the floor that `requestsAtOnce` sets.
void DownloadBook(benchmark::State& bench, const demo::FaultOptions& faults, int requestsAtOnce) {
    InitWeb();
    for (auto _ : bench) {
        bench.PauseTiming();
        demo::DemoSite site({{kChapters, kTocPageSize}, demo::Encoding::Gbk, kDelayMs, faults});
        if (!site.start()) {
            bench.SkipWithError("the demo site cannot bind a port");
            return;
        }
        site.renderEveryPage();
        SharedState state;
        testing::MemoryControls controls;
        ListBook(site, state, controls);
        // Removed before the timing resumes, not at the end of the loop's body.
        std::optional<testing::ScratchDirectory> output(std::in_place);
        DownloadContext context{state, controls, output->path()};
        const double cpuBefore = ProcessCpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        bench.ResumeTiming();

        const bool ended = RunBatch(context, controls);

        bench.PauseTiming();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        const double floor = PageCount(site.book()) * kDelayMs / 1000.0 / requestsAtOnce;
        const demo::SiteCounts counts = site.counts();
        bench.counters["cpu_s"] = ProcessCpuSeconds() - cpuBefore;
        bench.counters["floor_s"] = floor;
        bench.counters["wall_per_floor"] = wall.count() / floor;
        // The floor again, from the time the site really took per answer: a 20 ms sleep
        // overshoots, and the site's own work adds to it.
        bench.counters["wall_per_site_floor"] =
            wall.count() / (counts.answeringSeconds / requestsAtOnce);
        bench.counters["requests"] = counts.requests;
        bench.counters["failed_on_purpose"] = counts.failedOnPurpose;
        bench.counters["refused_429"] = counts.refusedAsTooMany;
        if (!ended) {
            bench.SkipWithError("the batch did not end in time");
        } else if (ReadBook(output->path(), site.book()) != ExpectedBook(site.book())) {
            bench.SkipWithError("the book differs from the site's text");
        }
        output.reset();
        bench.ResumeTiming();
    }
}

void BM_DownloadClean(benchmark::State& bench) {
    DownloadBook(bench, {}, kWorkers);
}

void BM_DownloadFlakyFirstRequests(benchmark::State& bench) {
    DownloadBook(bench, {10, {demo::Fault::EmptyServerError, demo::Fault::ClosedConnection}, 0},
                 kWorkers);
}

void BM_DownloadThreeAtOnce(benchmark::State& bench) {
    constexpr int kAllowed = 3;
    DownloadBook(bench, {0, {}, kAllowed}, kAllowed);
}

BENCHMARK(BM_DownloadClean)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DownloadFlakyFirstRequests)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DownloadThreeAtOnce)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace quill
