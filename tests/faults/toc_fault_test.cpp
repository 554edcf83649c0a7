#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "tests/faults/fault_site.h"
#include "tests/support/memory_controls.h"
#include "tests/support/toc_page.h"
#include "tests/web/fetch_test_support.h"
#include "toc/table_of_contents.h"

namespace quill::testing {
namespace {

using Ending = RawReply::Ending;

// Far longer than a chapter address, so the chapter-link selection drops the "下一页" links.
const std::string kFirstPage = "/toc/index-of-the-book-page-1.html";
const std::string kSecondPage = "/toc/index-of-the-book-page-2.html";
const std::string kThirdPage = "/toc/index-of-the-book-page-3.html";

std::string ChapterPath(int n) {
    return "/c/" + std::to_string(n) + ".html";
}

// A table-of-contents page of the book listing chapters `first` to `last`, with a "下一页" link
// to `next` unless it is empty.
std::string BookTocPage(int first, int last, const std::string& next = {}) {
    std::vector<TocLink> links;
    for (int n = first; n <= last; ++n) {
        links.push_back({ChapterPath(n), ChapterTitle(n)});
    }
    return TocPage("故障之书最新章节", links, next);
}

struct TocCase {
    const char* name;
    std::function<void(FaultSite& site)> serve;
    int chapters; // chapters 1 .. chapters are listed, in order
    Text bookTitle;
    int requests;
    int unreadPage = 0; // the page that could not be read and ended the list
};

// A page that fails transiently is tried this often before the list ends without it.
const int kTries = QuickRetryLimits().attempts;

std::ostream& operator<<(std::ostream& out, const TocCase& testCase) {
    return out << testCase.name;
}

// The first page lists chapters 1 to 5 and leads to the second page, which answers so.
std::function<void(FaultSite&)> SecondPageAnswers(const RawReply& reply) {
    return [reply](FaultSite& site) {
        site.servePage(kFirstPage, BookTocPage(1, 5, kSecondPage));
        site.serve(kSecondPage, reply);
    };
}

RawReply HalfTocPage(Ending ending) {
    const std::string page = BookTocPage(6, 10);
    const RawReply whole = HttpReply(200, page);
    return CutReply(whole, whole.bytes.size() - page.size() / 2, ending);
}

// A "下一页" chain that leads back to a page already read ends there.
std::vector<TocCase> CycleCases() {
    return {
        {"LastPageLinksToItself",
         [](FaultSite& site) {
             site.servePage(kFirstPage, BookTocPage(1, 5, kSecondPage));
             site.servePage(kSecondPage, BookTocPage(6, 10, kSecondPage));
         },
         10, Gbk("故障之书"), 2},
        {"SecondPageLinksBackToTheFirst",
         [](FaultSite& site) {
             site.servePage(kFirstPage, BookTocPage(1, 5, kSecondPage));
             site.servePage(kSecondPage, BookTocPage(6, 10, kFirstPage));
         },
         10, Gbk("故障之书"), 2},
        {"ThirdPageLinksBackToTheSecond",
         [](FaultSite& site) {
             site.servePage(kFirstPage, BookTocPage(1, 5, kSecondPage));
             site.servePage(kSecondPage, BookTocPage(6, 10, kThirdPage));
             site.servePage(kThirdPage, BookTocPage(11, 15, kSecondPage));
         },
         15, Gbk("故障之书"), 3},
    };
}

// A second page that cannot be read, after its tries, adds nothing and is named; the first
// page's chapters stay.
std::vector<TocCase> SecondPageFaultCases() {
    return {
        {"SecondPageStalls", SecondPageAnswers({"", Ending::Stall}), 5, Gbk("故障之书"), 1 + kTries,
         2},
        {"SecondPageResetMidBody", SecondPageAnswers(HalfTocPage(Ending::Reset)), 5,
         Gbk("故障之书"), 1 + kTries, 2},
        {"SecondPageTruncated", SecondPageAnswers(HalfTocPage(Ending::Close)), 5, Gbk("故障之书"),
         1 + kTries, 2},
        {"SecondPageBusy", SecondPageAnswers(HttpReply(503, Gbk("服务器繁忙"))), 5, Gbk("故障之书"),
         1 + kTries, 2},
        {"SecondPageNotFound", SecondPageAnswers(HttpReply(404, Gbk("页面不存在"))), 5,
         Gbk("故障之书"), 2, 2},
        {"SecondPageAboveTheCap",
         SecondPageAnswers(UndeclaredLengthReply(BookTocPage(6, 10) + std::string(kBodyCap, ' '))),
         5, Gbk("故障之书"), 2, 2},
        {"SecondPageRedirectsToItself", SecondPageAnswers(RedirectReply(kSecondPage)), 5,
         Gbk("故障之书"), 2 + kMaxRedirects, 2},
        {"FirstPageStalls",
         [](FaultSite& site) {
             site.serve(kFirstPage, RawReply{"", Ending::Stall});
         },
         0,
         {},
         kTries,
         1},
    };
}

// A page that fails its first tries is read all the same, and the list is whole.
std::vector<TocCase> RecoveredPageCases() {
    const auto failsOnce = [](const std::string& path, const RawReply& failure,
                              const std::string& page) {
        return [path, failure, page](FaultSite& site) {
            auto served = std::make_shared<std::atomic<int>>(0);
            site.serve(path, [served, failure, page] {
                return ++*served == 1 ? failure : HttpReply(200, page);
            });
        };
    };
    const auto both = [](auto first, auto second) {
        return [first, second](FaultSite& site) {
            first(site);
            second(site);
        };
    };
    const auto tocPages = [](FaultSite& site) {
        site.servePage(kFirstPage, BookTocPage(1, 5, kSecondPage));
        site.servePage(kSecondPage, BookTocPage(6, 10));
    };
    return {
        {"SecondPageBusyOnce",
         both(tocPages,
              failsOnce(kSecondPage, HttpReply(503, Gbk("服务器繁忙")), BookTocPage(6, 10))),
         10, Gbk("故障之书"), 3},
        {"FirstPageResetOnce",
         both(tocPages, failsOnce(kFirstPage, {"", Ending::Reset}, BookTocPage(1, 5, kSecondPage))),
         10, Gbk("故障之书"), 3},
    };
}

class TocFaultTest : public ::testing::TestWithParam<TocCase> {
  protected:
    TocFaultTest() { InitWebOnce(); }

    ScopedFetchLimits m_limits{FaultLimits()};
    MemoryControls m_controls;
    FaultSite m_site;
};

TEST_P(TocFaultTest, collectedList_holdsEveryReadablePageOnce) {
    GetParam().serve(m_site);
    m_controls.setAddress(m_site.url(kFirstPage));
    TableOfContents toc;

    ASSERT_TRUE(ReturnsInTime(
        [&] { toc = CollectTableOfContents(m_site.url(kFirstPage), m_controls); }, m_site));

    TextArray titles;
    TextArray urls;
    for (int n = 1; n <= GetParam().chapters; ++n) {
        titles.push_back(ChapterTitle(n));
        urls.push_back(m_site.url(ChapterPath(n)));
    }
    EXPECT_EQ(toc.titles, titles);
    EXPECT_EQ(toc.urls, urls);
    EXPECT_EQ(toc.bookTitle, GetParam().bookTitle);
    EXPECT_EQ(m_site.requestCount(), GetParam().requests);
    EXPECT_EQ(toc.unreadPage, GetParam().unreadPage);
}

std::string CaseName(const ::testing::TestParamInfo<TocCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cycles, TocFaultTest, ::testing::ValuesIn(CycleCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(PageFaults, TocFaultTest, ::testing::ValuesIn(SecondPageFaultCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Recovered, TocFaultTest, ::testing::ValuesIn(RecoveredPageCases()),
                         CaseName);

} // namespace
} // namespace quill::testing
