#include <gtest/gtest.h>

#include "cli/progress_report.h"

namespace quill::cli {
namespace {

struct ProgressCase {
    const char* name;
    BatchTally tally;
    double seconds;
    const char* text;
};

class ProgressTextTest : public ::testing::TestWithParam<ProgressCase> {};

// The rate counts settled chapters, failed ones included, and the time left is what the rest
// would take at that rate, rounded up.
TEST_P(ProgressTextTest, tally_readsAsCountsRateAndTimeLeft) {
    EXPECT_EQ(ProgressText(GetParam().tally, GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Tallies, ProgressTextTest,
    ::testing::Values(ProgressCase{"atTheStart",
                                   {120, 0, {}},
                                   0,
                                   "0/120 stored, 0 failed, 0.0 chapters/s, "
                                   "time left unknown"},
                      ProgressCase{"underWay",
                                   {120, 37, {4, 9}},
                                   10,
                                   "37/120 stored, 2 failed, 3.9 "
                                   "chapters/s, 21 s left"},
                      ProgressCase{
                          "done", {5, 4, {2}}, 2, "4/5 stored, 1 failed, 2.5 chapters/s, done"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill::cli
