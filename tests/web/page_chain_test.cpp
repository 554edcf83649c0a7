/*
 * Checks PageChain, which admits each address once and refuses more after maxPages admissions.
 * Each case is replayed against a fresh chain, and every offer's expected answer is checked in
 * order, so a case also fixes what the earlier offers did to the chain's state.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "web/page_chain.h"

namespace quill {
namespace {

// A sequence of offers against a chain built with maxPages; order matters, since admission depends
// on the offers before it.
struct ChainCase {
    const char* name;
    std::size_t maxPages;
    // Each address offered in turn, and whether the chain admits it.
    std::vector<std::pair<Text, bool>> offers;
};

std::ostream& operator<<(std::ostream& out, const ChainCase& c) {
    return out << c.name;
}

class PageChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(PageChainTest, offeredAddresses_areAdmittedOnceWithinTheLimit) {
    PageChain chain(GetParam().maxPages);
    // Offers run in table order on one chain; streaming the address labels which offer failed.
    for (const auto& [address, admitted] : GetParam().offers) {
        EXPECT_EQ(chain.admit(address), admitted) << address;
    }
}

// "beyondTheLimit" traces the cap: with 3, the fourth new address is refused;
// "repeatWithinTheLimit" shows that with 2, h/1, a refused h/1, then h/2 fill it, so h/3 is
// refused.
INSTANTIATE_TEST_SUITE_P(Table, PageChainTest,
                         ::testing::Values(ChainCase{"repeatedAddress",
                                                     10,
                                                     {{"http://h/1", true},
                                                      {"http://h/2", true},
                                                      {"http://h/1", false},
                                                      {"http://h/2", false},
                                                      {"http://h/3", true}}},
                                           ChainCase{"beyondTheLimit",
                                                     3,
                                                     {{"http://h/1", true},
                                                      {"http://h/2", true},
                                                      {"http://h/3", true},
                                                      {"http://h/4", false}}},
                                           // A refused repeat is not counted against the limit.
                                           ChainCase{"repeatWithinTheLimit",
                                                     2,
                                                     {{"http://h/1", true},
                                                      {"http://h/1", false},
                                                      {"http://h/2", true},
                                                      {"http://h/3", false}}}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace quill
