#include <gtest/gtest.h>

#include "web/page_chain.h"

namespace quill {
namespace {

TEST(PageChain, repeatedAddress_isAdmittedOnlyTheFirstTime) {
    PageChain chain(10);
    EXPECT_TRUE(chain.admit("http://h/1"));
    EXPECT_TRUE(chain.admit("http://h/2"));
    EXPECT_FALSE(chain.admit("http://h/1"));
    EXPECT_FALSE(chain.admit("http://h/2"));
    EXPECT_TRUE(chain.admit("http://h/3"));
}

TEST(PageChain, addressBeyondThePageLimit_isRefused) {
    PageChain chain(3);
    EXPECT_TRUE(chain.admit("http://h/1"));
    EXPECT_TRUE(chain.admit("http://h/2"));
    EXPECT_TRUE(chain.admit("http://h/3"));
    EXPECT_FALSE(chain.admit("http://h/4"));
}

TEST(PageChain, refusedAddress_isNotCountedAgainstTheLimit) {
    PageChain chain(2);
    EXPECT_TRUE(chain.admit("http://h/1"));
    EXPECT_FALSE(chain.admit("http://h/1"));
    EXPECT_TRUE(chain.admit("http://h/2"));
    EXPECT_FALSE(chain.admit("http://h/3"));
}

} // namespace
} // namespace quill
