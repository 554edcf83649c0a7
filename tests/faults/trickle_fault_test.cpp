// A server that answers its head at once and then trickles its body a byte at a time, each byte
// well inside the stall bound, against the real fetch bounds: only the bound on a whole page
// read ends it. Each test waits that bound out, two minutes.

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "tests/faults/fault_batch.h"
#include "tests/support/toc_page.h"
#include "toc/table_of_contents.h"

namespace quill::testing {
namespace {

// Beyond the two minutes a page read may take, retries included, and far below the eight
// minutes four tries of two minutes each would take.
constexpr auto kPageReadBound = std::chrono::seconds(150);

RawReply TricklingPage(const std::string& page) {
    RawReply reply = HttpReply(200, page);
    reply.promptBytes = reply.bytes.size() - page.size();
    reply.trickleBytes = 1;
    reply.tricklePause = std::chrono::seconds(20);
    return reply;
}

class TrickleFaultTest : public FaultBatchTest {
  protected:
    ScopedFetchLimits m_realLimits{FetchLimits{}};
};

TEST_F(TrickleFaultTest, tricklingChapter_failsOnceTheBoundOnItsReadRunsOut) {
    listRows({"/c/1.html", "/c/2.html", "/c/3.html"});
    m_site.servePage("/c/1.html", ChapterPage(ChapterBody(1)));
    m_site.serve("/c/2.html", TricklingPage(ChapterPage(ChapterBody(2))));
    m_site.servePage("/c/3.html", ChapterPage(ChapterBody(3)));

    ASSERT_TRUE(runBatch(kPageReadBound));

    expectBook({ChapterBody(1), {}, ChapterBody(3)}, {1});
    EXPECT_EQ(m_site.requestsFor("/c/2.html"), 1);
}

// The first page lists chapters 1 to 5 and leads on to the second, which lists 6.
TEST_F(TrickleFaultTest, tricklingTableOfContentsPage_endsTheListThere) {
    const std::string first = "/toc/index-of-the-book-page-1.html";
    const std::string second = "/toc/index-of-the-book-page-2.html";
    std::vector<TocLink> links;
    TextArray titles;
    for (int n = 1; n <= 5; ++n) {
        links.push_back({"/c/" + std::to_string(n) + ".html", ChapterTitle(n)});
        titles.push_back(ChapterTitle(n));
    }
    m_site.servePage(first, TocPage("故障之书最新章节", links, second));
    m_site.serve(second,
                 TricklingPage(TocPage("故障之书最新章节", {{"/c/6.html", ChapterTitle(6)}})));
    m_controls.setAddress(m_site.url(first));
    TableOfContents toc;

    ASSERT_TRUE(ReturnsInTime([&] { toc = CollectTableOfContents(m_site.url(first), m_controls); },
                              m_site, kPageReadBound));

    EXPECT_EQ(toc.titles, titles);
    EXPECT_EQ(toc.unreadPage, 2);
    EXPECT_EQ(m_site.requestsFor(second), 1);
}

} // namespace
} // namespace quill::testing
