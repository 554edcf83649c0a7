#include <gtest/gtest.h>

#include "content/delete_matches.h"
#include "core/codepage.h"
#include "regex/regex_object.h"

namespace quill {
namespace {

// Rules deleted one after another from a text that stays converted between them must leave
// what deleting them from the text in code page 936, converting at every step, leaves.
struct ChainCase {
    const char* name;
    Text text;
    std::vector<Text> rules;
};

std::ostream& operator<<(std::ostream& out, const ChainCase& c) {
    return out << c.name;
}

// One step as a single search over the text does it: a failed search keeps the text as it was.
Text DeletedAtOnce(const Text& rule, const Text& text) {
    RegexObject regex;
    return regex.Create(rule, text) ? regex.ReplaceMatches() : text;
}

class DeleteChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DeleteChainTest, convertedChain_leavesWhatAStepByStepChainLeaves) {
    Text stepByStep = GetParam().text;
    Subject converted(GetParam().text);
    for (const Text& rule : GetParam().rules) {
        stepByStep = DeletedAtOnce(rule, stepByStep);
        converted = DeleteMatches(rule, converted);
    }
    EXPECT_EQ(converted.ToText(), stepByStep);
}

// 0x81 0x20 and a lone 0xFF read as no character: U+FFFD to the engine, "?" once converted
// back, which a later rule then sees.
const Text kInvalid = "a\x81\x20"
                      "b\xFF"
                      "c";

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteChainTest,
    ::testing::Values(ChainCase{"noRules", kInvalid, {}},
                      ChainCase{"everyRuleRejected", kInvalid, {"(", "["}},
                      ChainCase{
                          "replacementSeenAsQuestionMarkAfterADeletion", kInvalid, {"a", "\\?"}},
                      ChainCase{"replacementUnseenBeforeAnyDeletion", kInvalid, {"(", "\\?", "b"}},
                      ChainCase{"nonAsciiClassAfterADeletion", kInvalid, {"c", "[^\\x00-\\x7f]"}},
                      ChainCase{"hanAndLineBreaks",
                                Gbk("第一章\r\n\r\n正文　内容\r\n广告"),
                                {"\\n\\s*\\r", Gbk("广告"), "^\\s+"}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST(SubjectTest, unsearchedSubject_givesBackTheBytesItWasMadeOf) {
    EXPECT_EQ(Subject(kInvalid).ToText(), kInvalid);
}

} // namespace
} // namespace quill
