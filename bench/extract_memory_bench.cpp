// The memory one chapter's extraction takes, per byte of its page: a page of 60 MB (near the
// largest body a fetch takes) whose text block holds nearly all of it, served from a loopback
// site and read through ExtractChapterText. Every allocation of the program is counted, so the
// figure is the peak of what the extraction holds at once beside the page it was given.

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

#include "content/chapter_text.h"
#include "core/codepage.h"
#include "core/shared_state.h"
#include "tests/support/memory_controls.h"
#include "tools/demo_site/demo_site.h"
#include "web/init_web.h"

namespace {

std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

// The size of each block sits in front of it, so that a delete knows what it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void Note(long long delta) {
    const long long now = g_inUse += delta;
    for (long long peak = g_peak; now > peak && !g_peak.compare_exchange_weak(peak, now);) {
    }
}

} // namespace

void* operator new(std::size_t size) {
    auto* block = static_cast<char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    Note(static_cast<long long>(size));
    return block + kHeader;
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    char* block = static_cast<char*>(pointer) - kHeader;
    Note(-static_cast<long long>(*reinterpret_cast<std::size_t*>(block)));
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}

namespace quill {
namespace {

constexpr std::size_t kPageBytes = 60u << 20;

struct HugeChapter {
    std::string page;
    Text text; // what the extraction must give
};

HugeChapter MakeHugeChapter() {
    const Text line = Gbk("春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。");
    HugeChapter chapter;
    std::string block;
    while (block.size() < kPageBytes) {
        block += line + "<br><br>";
        chapter.text += line + "\r\n";
    }
    chapter.page = "<html><head><meta charset=\"gbk\"><title>t</title></head><body>"
                   "<div class=\"nav\">nav</div><div id=\"content\">" +
                   block + "</div></body></html>";
    return chapter;
}

void BM_ExtractHugePage(benchmark::State& bench) {
    InitWeb();
    demo::DemoSite site({{3, 50}, demo::Encoding::Gbk, 0, {}});
    if (!site.start()) {
        bench.SkipWithError("the demo site cannot bind a port");
        return;
    }
    const HugeChapter chapter = MakeHugeChapter();
    site.addPage("/huge.html", chapter.page);
    SharedState state;
    state.ChapterUrls = {site.url("/huge.html")};
    state.ChapterTitles = {"t"};
    testing::MemoryControls controls;
    for (auto _ : bench) {
        // The page the fetch hands over is counted as the extraction's own: it holds it.
        const long long before = g_inUse;
        g_peak = before;
        const std::optional<Text> text = ExtractChapterText(state, controls, 0, false);
        bench.counters["peak_bytes_per_page_byte"] =
            static_cast<double>(g_peak - before) / static_cast<double>(chapter.page.size());
        if (!text || *text != chapter.text) {
            bench.SkipWithError("the extraction did not give the page's text");
            break;
        }
    }
    bench.counters["page_mb"] = static_cast<double>(chapter.page.size()) / (1 << 20);
}

BENCHMARK(BM_ExtractHugePage)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace quill
