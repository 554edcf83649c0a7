#include "toc/document_step.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "core/codepage.h"
#include "document/html_document.h"
#include "toc/address_shape.h"
#include "toc/book_title.h"
#include "toc/chapter_link_runs.h"
#include "web/links.h"

namespace quill {
namespace {

// Fewer chapter links than this and the list is taken for a failed parse.
constexpr std::size_t kFewChapters = 3;

// Signs, found without parsing, that a page may hide rows or open chapters from elements other
// than links: the pattern rules cannot see either.
const std::string_view kLayoutMarks[] = {"display:none", "display: none", "onclick"};

struct DocumentAnswer {
    Text bookTitle;
    TextArray titles;
    TextArray urls;
};

bool OneAddressPattern(const TextArray& urls) {
    const std::string first = MaskedAddress(urls.front());
    std::string masked;
    return std::all_of(urls.begin(), urls.end(), [&](const Text& url) {
        MaskAddressInto(url, masked);
        return masked == first;
    });
}

bool HasLayoutMarks(const Text& page) {
    return std::any_of(std::begin(kLayoutMarks), std::end(kLayoutMarks),
                       [&](std::string_view mark) { return page.find(mark) != Text::npos; });
}

// A plain byte scan: a stray count inside a double-byte character can only send the page to the
// document, never keep a wrong list.
std::size_t HrefCount(std::string_view page) {
    const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    std::size_t count = 0;
    for (std::size_t at = 0; at + 4 <= page.size(); ++at) {
        count += lower(page[at]) == 'h' && lower(page[at + 1]) == 'r' &&
                         lower(page[at + 2]) == 'e' && lower(page[at + 3]) == 'f'
                     ? 1
                     : 0;
    }
    return count;
}

// The one place that decides between the two steps without parsing. The pattern rules' list
// stands when it is plainly right: at least a few links, all of one address pattern (digits
// aside), every "href" of the pages matched by the link pattern (none lost to a tag or text over
// lines), and no page with style rules or click handlers that could hide rows or open chapters.
// Measured on saved tables of contents from sixteen real sites: the document's list was right on
// all sixteen, the rules' on ten, and no page was plainly right, so real pages take the document's
// list while pages written the plain way (the demo site, the fixtures) keep the rules' one.
bool LinksPlainlyRight(const TableOfContents& toc, const PagesRead& read) {
    if (toc.urls.size() < kFewChapters || !OneAddressPattern(toc.urls)) {
        return false;
    }
    std::size_t hrefs = 0;
    for (const Text& page : read.pages) {
        if (HasLayoutMarks(page)) {
            return false;
        }
        hrefs += HrefCount(page);
    }
    return hrefs == read.linksMatched;
}

// The pages' runs joined in page order; an address listed again later keeps its later place.
DocumentAnswer ReadDocuments(const TableOfContents& toc, const PagesRead& read,
                             const Text& address) {
    DocumentAnswer answer;
    TextArray titles;
    TextArray urls;
    for (const Text& page : read.pages) {
        const HtmlDocument document(ConvertGbkToUtf8(page));
        if (answer.bookTitle.empty()) {
            answer.bookTitle = BookTitleOf(document.root());
        }
        for (const PageLink& link : ChapterLinkRun(document.root())) {
            urls.push_back(ResolveLink(ConvertUtf8ToGbk(link.href), toc.siteRoot, address));
            titles.push_back(ConvertUtf8ToGbk(link.title));
        }
    }
    std::unordered_set<std::string_view> later;
    for (std::size_t k = urls.size(); k-- > 0;) {
        if (later.insert(urls[k]).second) {
            answer.urls.push_back(urls[k]);
            answer.titles.push_back(titles[k]);
        }
    }
    std::reverse(answer.urls.begin(), answer.urls.end());
    std::reverse(answer.titles.begin(), answer.titles.end());
    return answer;
}

} // namespace

void ApplyDocumentStep(TableOfContents& toc, const PagesRead& read, const Text& address) {
    const bool linksHold = LinksPlainlyRight(toc, read);
    if (linksHold && !toc.bookTitle.empty()) {
        return;
    }
    // The document's list replaces the rules' one unless it is itself too short to be a list.
    DocumentAnswer answer = ReadDocuments(toc, read, address);
    if (toc.bookTitle.empty()) {
        toc.bookTitle = std::move(answer.bookTitle);
    }
    if (!linksHold && answer.urls.size() >= kFewChapters) {
        toc.titles = std::move(answer.titles);
        toc.urls = std::move(answer.urls);
    }
}

} // namespace quill
