/*
 * Runs the same regex checks on eight threads at once, each thread creating its own RegexObject
 * instances, and sums their wrong answers in a shared atomic. MakePage builds one page whose
 * answers follow from its construction, so every check compares against counts and texts known in
 * advance. The page is built before the threads start, and they only read it.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "core/codepage.h"
#include "regex/regex_object.h"

namespace quill {
namespace {

// 8 threads times 40 rounds times 4 objects gives 1,280 searches over the same page.
constexpr int kThreads = 8;
constexpr int kRounds = 40;
constexpr int kBlocks = 30;

// A page whose answers are known by construction: block i holds i + 1 Han characters.
struct Page {
    Text text;
    int hanCount = 0;
    TextArray blocks;
    Text plain;
};

Page MakePage() {
    Page page;
    for (int i = 0; i < kBlocks; ++i) {
        Text block;
        for (int j = 0; j <= i; ++j) {
            block += Gbk("正");
        }
        page.text += "<div class=\"c\">" + block + "</div>\r\n";
        // 1 + 2 + ... + 30 = 465 Han characters in all.
        page.hanCount += i + 1;
        page.blocks.push_back(block);
        page.plain += block + "\r\n";
    }
    return page;
}

// One thread's work, each object its own; returns the number of wrong answers.
int CheckPage(const Page& page) {
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
        RegexObject han;
        RegexObject blocks;
        RegexObject tags;
        RegexObject rejected;
        // A bool adds as 0 or 1, so each check counts once whether Create failed or the answer
        // differed.
        wrong += !han.Create("[\\u4e00-\\u9fa5]", page.text) || han.MatchCount() != page.hanCount;
        wrong += !blocks.Create("<div.*?>([\\s\\S]*?)</div>", page.text) ||
                 blocks.MatchCount() != kBlocks;
        for (int i = 0; i < kBlocks; ++i) {
            wrong += blocks.SubMatchText(i + 1, 1) != page.blocks[i];
        }
        // Deleting every tag leaves each block followed by the CR LF after its </div>, which is
        // exactly page.plain.
        wrong += !tags.Create("<[\\w\\s\\.=\\-,:;%\"'/\\(\\)]+>", page.text) ||
                 tags.ReplaceMatches() != page.plain;
        // A rejected pattern must fail and answer empty even while other threads search.
        wrong += rejected.Create("([", page.text) || rejected.ReplaceMatches() != "";
    }
    return wrong;
}

TEST(RegexThreads, eightThreadsWithTheirOwnObjects_getCorrectAnswers) {
    const Page page = MakePage();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] { wrong += CheckPage(page); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace quill
