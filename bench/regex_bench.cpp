#include <benchmark/benchmark.h>
#include <string>

#include "content/delete_matches.h"
#include "content/han_count.h"
#include "core/codepage.h"
#include "regex/regex_object.h"

namespace quill {
namespace {

// A chapter-like page of about `bytes` bytes: navigation links in spans, then text blocks of
// Han paragraphs broken by <br>, as the sites this tool reads serve them.
Text MakePage(std::size_t bytes) {
    const Text paragraph = Gbk("　　少年抬头望向远处的群山，心中默念着师父临别时的话语，") +
                           Gbk("脚下的路还很长。") + "<br /><br />\r\n";
    const Text navigation =
        "<span class=\"nav\"><a href=\"/book/12/3.html\">" + Gbk("下一章") + "</a></span>\r\n";
    Text page = "<html><head><meta charset=\"gbk\"><title>" + Gbk("山河志最新章节") +
                "</title></head><body>\r\n";
    for (int block = 0; page.size() < bytes; ++block) {
        page += navigation + "<div id=\"c" + std::to_string(block) + "\" class=\"content\">\r\n";
        for (int i = 0; i < 8; ++i) {
            page += paragraph;
        }
        page += "</div>\r\n";
    }
    return page + "</body></html>\r\n";
}

// How often `needle` stands in `text`.
int Occurrences(const Text& text, const Text& needle) {
    int count = 0;
    for (std::size_t at = text.find(needle); at != Text::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// Times `pattern` over a page, which must give `expected(page)` matches: a search that gives
// up early reports an error rather than a figure.
void RunPattern(benchmark::State& state, const char* pattern, int (*expected)(const Text&)) {
    const Text page = MakePage(static_cast<std::size_t>(state.range(0)));
    const int wanted = expected(page);
    for (auto _ : state) {
        RegexObject regex;
        if (!regex.Create(pattern, page) || regex.MatchCount() != wanted) {
            state.SkipWithError("the search did not find every match");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
    state.counters["matches"] = wanted;
}

void BM_BlockPattern(benchmark::State& state) {
    RunPattern(state, "<div.*?>([\\s\\S]*?)</div>|<span.*?>([\\s\\S]*?)</span>",
               [](const Text& page) {
                   return Occurrences(page, "</div>") + Occurrences(page, "</span>");
               });
}

void BM_HanClass(benchmark::State& state) {
    RunPattern(state, "[\\u4e00-\\u9fa5]",
               [](const Text& page) { return CountHanChars(Subject(page)); });
}

// About a megabyte: lines of twenty-five "a"s and a last line "b", on which `(a|aa)+b` tries
// each way to split every line (two minutes without a budget), or "a"s alone, too deep for the
// JIT stack and without the "b" the interpreter looks for first.
Text RunsOfA() {
    Text text;
    while (text.size() < 1024 * 1024) {
        text += std::string(25, 'a') + "\r\n";
    }
    return text + "b";
}

Text OnlyA() {
    return std::string(1024 * 1024, 'a');
}

// A runaway filter rule over one chapter, with the budget the filter gives it: the time it
// holds the chapter, which must come back unchanged.
void BM_RunawayFilterRule(benchmark::State& state, Text (*makeChapter)()) {
    const Text chapter = makeChapter();
    for (auto _ : state) {
        if (DeleteMatches("(a|aa)+b", Subject(chapter), kUserPatternTimeBudget).ToText() !=
            chapter) {
            state.SkipWithError("the rule changed the chapter");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chapter.size()));
}

BENCHMARK(BM_BlockPattern)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HanClass)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunawayFilterRule, RunsOfA, RunsOfA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunawayFilterRule, OnlyA, OnlyA)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quill
