#include <gtest/gtest.h>

#include "web/page_chain.h"

namespace quill {
namespace {

TEST(PageChain, AdmitsEachAddressOnce) {
    PageChain chain(10);
    EXPECT_TRUE(chain.admit("http://h/1"));
    EXPECT_TRUE(chain.admit("http://h/2"));
    EXPECT_FALSE(chain.admit("http://h/1"));
    EXPECT_FALSE(chain.admit("http://h/2"));
    EXPECT_TRUE(chain.admit("http://h/3"));
}

TEST(PageChain, AdmitsNoMoreThanItsPageLimitInAll) {
    PageChain chain(3);
    EXPECT_TRUE(chain.admit("http://h/1"));
    EXPECT_TRUE(chain.admit("http://h/2"));
    EXPECT_TRUE(chain.admit("http://h/3"));
    EXPECT_FALSE(chain.admit("http://h/4"));
}

TEST(PageChain, RefusedAddressIsNotCounted) {
    PageChain chain(2);
    EXPECT_TRUE(chain.admit("http://h/1"));
    EXPECT_FALSE(chain.admit("http://h/1"));
    EXPECT_TRUE(chain.admit("http://h/2"));
    EXPECT_FALSE(chain.admit("http://h/3"));
}

} // namespace
} // namespace quill
