#include <ostream>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "tests/faults/fault_batch.h"

namespace quill::testing {
namespace {

// Forty "a"s and a "!": a line on which `^(a+)+$` backtracks without end.
const std::string kRunOfAs = std::string(40, 'a') + "!";

// The chapter's text: its body line, then the line of "a"s.
Text ChapterText() {
    return ChapterBody(1) + "\r\n" + kRunOfAs;
}

// Lines of `length` "a"s, then a line "b", as many as the chapter page can hold within
// kBodyCap. On every line `(a|aa)+b` tries each way to split the run before it fails.
Text LinesOfAs(std::size_t length) {
    Text lines;
    while (lines.size() + 1024 < kBodyCap) {
        lines += std::string(length, 'a') + "\r\n";
    }
    return lines + "b";
}

struct FilterCase {
    const char* name;
    Text rules; // the filter box, lines joined by CR LF
    Text stored;
    // The chapter's lines after its body.
    Text lines = kRunOfAs;
};

std::ostream& operator<<(std::ostream& out, const FilterCase& testCase) {
    return out << testCase.name;
}

// A rule that cannot run, or does not finish within its time budget, is skipped; the rules
// around it still apply.
std::vector<FilterCase> FilterCases() {
    const Text filtered = Gbk("正文1，不觉晓，处处闻啼鸟。") + "\r\n" + std::string(40, 'a');
    const auto aroundRule = [](const char* rule) {
        return Gbk("春眠") + "\r\n" + rule + "\r\n" + Gbk("啼鸟");
    };
    const auto filteredAround = [](const Text& lines) {
        return Gbk("正文1，不觉晓，处处闻。") + "\r\n" + lines;
    };
    const Text shortRuns = LinesOfAs(32);
    const Text longRuns = LinesOfAs(400);
    return {
        {"RejectedRule", "([a-z", ChapterText()},
        {"SeveralRejectedRules", "([a-z\r\n[z-a]\r\n*\r\n\\", ChapterText()},
        {"RejectedRuleBetweenValidOnes", Gbk("春眠") + "\r\n([a-z\r\n!", filtered},
        {"CatastrophicRule", "^(a+)+$", ChapterText()},
        {"CatastrophicRuleBetweenValidOnes", Gbk("春眠") + "\r\n^(a+)+$\r\n!", filtered},
        // A rule that does run and deletes everything leaves nothing to store.
        {"RuleDeletingEverything", "[\\s\\S]+", {}},
        // Each run start takes more steps than a rule may spend on one start position, so the
        // rule is given up at the first; with the ten times higher limit of the program's own
        // patterns it would take some forty seconds.
        {"RuleBacktrackingOnEveryLine", aroundRule("(a|aa)+b"), filteredAround(shortRuns),
         shortRuns},
        // Each start position stays within the step limit, but all of them together would take
        // half a minute: the rule runs out of its time budget.
        {"RuleOutOfTime", aroundRule("(a|aa){1,18}b"), filteredAround(longRuns), longRuns},
    };
}

class FilterFaultTest : public FaultBatchTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterFaultTest, chapter_isStoredWithEveryRuleThatCanRun) {
    listRows({"/c/1.html"});
    m_site.servePage("/c/1.html", ChapterPage(ChapterBody(1) + "<br/><br/>" + GetParam().lines));
    m_controls.setFilter(true, GetParam().rules);

    ASSERT_TRUE(runBatch());

    expectBook({GetParam().stored});
}

INSTANTIATE_TEST_SUITE_P(Rules, FilterFaultTest, ::testing::ValuesIn(FilterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill::testing
