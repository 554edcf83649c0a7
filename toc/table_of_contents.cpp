#include "toc/table_of_contents.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "content/continuation_link.h"
#include "core/text_rules.h"
#include "regex/regex_object.h"
#include "toc/document_step.h"
#include "toc/title_words.h"
#include "web/charset.h"
#include "web/links.h"
#include "web/page_chain.h"
#include "web/page_reader.h"

namespace quill {
namespace {

// A "下一页" chain that leads back to a page already read ends there; one that never repeats
// an address ends here.
constexpr std::size_t kMaxTocPages = 1000;

// While the length test holds, a chapter address differs at most this much from the middle one.
constexpr long kChapterLengthSpread = 3;

// The patterns of a parse, compiled once for the program.
struct TocPatterns {
    FixedPattern siteRoot{"(https*://.*?)/"};
    FixedPattern title{R"(<title>([\u4e00-\u9fa5-a-z-A-Z\d]+).*?</title>)"};
    FixedPattern link{R"(href\s*=["']*([\w/:\-\.\?&=]+)["'\s]*.*?>(.*?)<)"};
};

const TocPatterns& Patterns() {
    static const TocPatterns patterns;
    return patterns;
}

long Length(const Text& text) {
    return static_cast<long>(text.size());
}

// The test holds when the addresses at 1-based m - 1, m and m + 1 grow by at most one byte
// each. With m = 1 there is no address before the middle one and the test fails.
bool MiddleLengthsSteady(const TextArray& urls, std::size_t m) {
    if (m < 2 || m >= urls.size()) {
        return false;
    }
    const long before = Length(urls[m - 2]);
    const long middle = Length(urls[m - 1]);
    const long after = Length(urls[m]);
    return middle - before <= 1 && after - middle <= 1;
}

// 0-based indexes of the links that survive, in page order: walking from the end, the last of
// several links with one address or one title is the one kept.
std::vector<std::size_t> ChosenLinks(const TextArray& titles, const TextArray& urls) {
    const std::size_t n = std::min(titles.size(), urls.size());
    std::vector<std::size_t> chosen;
    if (n < 3) {
        return chosen;
    }
    const std::size_t m = n / 2;
    const bool lengthTest = MiddleLengthsSteady(urls, m);
    const long middle = Length(urls[m - 1]);
    std::unordered_set<std::string_view> keptUrls;
    std::unordered_set<std::string_view> keptTitles;
    keptUrls.reserve(n);
    keptTitles.reserve(n);
    for (std::size_t k = n; k-- > 0;) {
        if (lengthTest && std::labs(Length(urls[k]) - middle) > kChapterLengthSpread) {
            continue;
        }
        if (keptUrls.contains(urls[k]) || keptTitles.contains(titles[k])) {
            continue;
        }
        keptUrls.insert(urls[k]);
        keptTitles.insert(titles[k]);
        chosen.push_back(k);
    }
    std::reverse(chosen.begin(), chosen.end());
    return chosen;
}

TextArray Pick(TextArray& from, const std::vector<std::size_t>& indexes) {
    TextArray picked;
    picked.reserve(indexes.size());
    for (const std::size_t index : indexes) {
        picked.push_back(std::move(from[index]));
    }
    return picked;
}

Text FirstGroup(RegexObject& regex, const FixedPattern& pattern, const Subject& subject) {
    regex.Create(pattern, subject);
    return regex.SubMatchText(1, 1);
}

// With the opening tags gone, an anchor around a span yields the span's text as its caption.
Text WithoutSpanMarkers(const Text& page) {
    return ReplaceText(ReplaceText(page, "<span class=\"title\">", {}), "<span>", {});
}

// One parse: the patterns of its pages live as long as the run.
class TocCollector final {
  public:
    TocCollector(const Text& address, const Controls& controls)
        : m_address(address), m_controls(controls) {}

    TableOfContents run();

  private:
    void appendLinks(const Subject& page);
    // The absolute address of the page's "下一页" link; empty when the chain ends here.
    Text nextAddress(const Subject& page);

    const Text& m_address;
    const Controls& m_controls;
    RegexObject m_titleRegex;
    RegexObject m_linkRegex;
    RegexObject m_nextPageRegex;
    PageChain m_chain{kMaxTocPages};
    TableOfContents m_toc;
    // Every page read, kept for the document step.
    PagesRead m_read;
};

TableOfContents TocCollector::run() {
    // Only the first page's charset counts; later pages are read the same way.
    Page first = ReadTypedPage(m_address);
    Text page = std::move(first.body);
    m_toc.unreadPage = page.empty() ? 1 : 0;
    const bool utfPage = IsUtf8Page(Subject(page), first.contentType);
    page = DecodePage(std::move(page), utfPage, false);
    m_chain.admit(m_address);
    m_toc.siteRoot = SiteRootOf(m_address);
    m_toc.bookTitle = WithoutTitleWords(FirstGroup(m_titleRegex, Patterns().title, Subject(page)));
    for (int pagesRead = 1;; ++pagesRead) {
        // Both searches of the page share one conversion.
        const Subject links(WithoutSpanMarkers(page));
        appendLinks(links);
        SelectChapterLinks(m_toc.titles, m_toc.urls);
        const Text next = nextAddress(links);
        m_read.pages.push_back(std::move(page));
        if (next.empty()) {
            break;
        }
        page = ReadPage(next);
        if (page.empty()) {
            m_toc.unreadPage = pagesRead + 1;
            break;
        }
        page = DecodePage(std::move(page), utfPage, false);
    }
    ApplyDocumentStep(m_toc, m_read, m_controls.addressText());
    return std::move(m_toc);
}

void TocCollector::appendLinks(const Subject& page) {
    m_linkRegex.Create(Patterns().link, page);
    const int count = m_linkRegex.MatchCount();
    m_read.linksMatched += static_cast<std::size_t>(count);
    for (int i = 1; i <= count; ++i) {
        const Text link = m_linkRegex.SubMatchText(i, 1);
        m_toc.urls.push_back(ResolveLink(link, m_toc.siteRoot, m_controls.addressText()));
        m_toc.titles.push_back(m_linkRegex.SubMatchText(i, 2));
    }
}

Text TocCollector::nextAddress(const Subject& page) {
    const Text link = FirstGroup(m_nextPageRegex, NextPagePattern(), page);
    if (link.empty()) {
        return {};
    }
    Text address = ResolveLink(link, m_toc.siteRoot, m_controls.addressText());
    return m_chain.admit(address) ? address : Text();
}

} // namespace

TableOfContents CollectTableOfContents(const Text& address, const Controls& controls) {
    return TocCollector(address, controls).run();
}

void AdoptTableOfContents(SharedState& state, TableOfContents toc, const Text& address) {
    state.BookTitle = std::move(toc.bookTitle);
    state.SiteRoot = std::move(toc.siteRoot);
    state.ListAddress = address;
    state.ChapterTitles = std::move(toc.titles);
    state.ChapterUrls = std::move(toc.urls);
    ++state.ListGeneration;
}

Text SiteRootOf(const Text& address) {
    RegexObject regex;
    return FirstGroup(regex, Patterns().siteRoot, Subject(address));
}

void SelectChapterLinks(TextArray& titles, TextArray& urls) {
    const std::vector<std::size_t> chosen = ChosenLinks(titles, urls);
    TextArray keptTitles = Pick(titles, chosen);
    TextArray keptUrls = Pick(urls, chosen);
    titles = std::move(keptTitles);
    urls = std::move(keptUrls);
}

} // namespace quill
