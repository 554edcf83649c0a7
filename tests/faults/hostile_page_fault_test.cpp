#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "core/codepage.h"
#include "tests/faults/fault_batch.h"

namespace quill::testing {
namespace {

constexpr std::size_t kMegabyte = 1 << 20;
// A page of tens of megabytes takes a few seconds in a plain build and many times that under
// the sanitizers.
constexpr std::chrono::minutes kLargePageBound{4};

// Pages far larger than a chapter, within what a fetch accepts.
FetchLimits LargePageLimits() {
    FetchLimits limits = FaultLimits();
    limits.maxBodyBytes = FetchLimits().maxBodyBytes;
    limits.stallTimeoutMs = 10000;
    return limits;
}

// Lines of Han text, each ended by "<br><br>" as pages write them, and the text they give: one
// line each, the last line break kept.
struct LongText {
    std::string markup;
    Text text;
};

LongText HanParagraphs(std::size_t bytes) {
    const Text line = Gbk("春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。");
    LongText result;
    while (result.markup.size() < bytes) {
        result.markup += line + "<br><br>";
        result.text += line + "\r\n";
    }
    return result;
}

class HostilePageTest : public FaultBatchTest {
  protected:
    ScopedFetchLimits m_largePages{LargePageLimits()};
};

// Every byte that starts no character becomes one "?"; the text around them stays whole.
TEST_F(HostilePageTest, megabyteOfInvalidGbk_isReadAsReplacements) {
    listRows({"/c/1.html"});
    const std::string invalid(kMegabyte, '\xFF');
    m_site.servePage("/c/1.html", ChapterPage(Gbk("前文") + invalid + Gbk("后文")));

    ASSERT_TRUE(runBatch());

    expectBook({Gbk("前文") + std::string(kMegabyte, '?') + Gbk("后文")});
}

// A page of 60 MB, near the largest body a fetch takes, still gives its whole text.
TEST_F(HostilePageTest, sixtyMegabytePage_givesItsWholeText) {
    listRows({"/c/1.html"});
    const LongText story = HanParagraphs(60 * kMegabyte);
    m_site.servePage("/c/1.html", ChapterPage(story.markup));

    ASSERT_TRUE(runBatch(kLargePageBound));

    // Compared whole but not printed: a failure would print 60 MB twice.
    const Text expected = m_state.BookTitle + "\r\n" + ChapterTitle(1) + "\r\n" + ChapterTitle(1) +
                          "\r\n" + story.text + "\r\n";
    const Text book = ReadFile(bookPath());
    EXPECT_EQ(book.size(), expected.size());
    EXPECT_TRUE(book == expected) << "the book differs from the page's text";
    expectStatuses({story.text});
}

} // namespace
} // namespace quill::testing
