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

// Signs, found without parsing, that a page may hide rows or show chapters without links.
const std::string_view kLayoutMarks[] = {"display:none", "display: none", "onclick"};

struct DocumentAnswer {
    Text bookTitle;
    TextArray titles;
    TextArray urls;
};

bool OneShape(const TextArray& urls) {
    return std::all_of(urls.begin(), urls.end(), [&](const Text& url) {
        return AddressShape(url) == AddressShape(urls.front());
    });
}

bool HasLayoutMarks(const std::vector<Text>& pages) {
    return std::any_of(pages.begin(), pages.end(), [](const Text& page) {
        return std::any_of(std::begin(kLayoutMarks), std::end(kLayoutMarks),
                           [&](std::string_view mark) { return page.find(mark) != Text::npos; });
    });
}

bool LinksClearlyHold(const TableOfContents& toc, const std::vector<Text>& pages) {
    return toc.urls.size() >= kFewChapters && OneShape(toc.urls) && !HasLayoutMarks(pages);
}

// The pages' runs joined in page order; an address listed again later keeps its later place.
DocumentAnswer ReadDocuments(const TableOfContents& toc, const std::vector<Text>& pages,
                             const Text& address) {
    DocumentAnswer answer;
    TextArray titles;
    TextArray urls;
    for (const Text& page : pages) {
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

void ApplyDocumentStep(TableOfContents& toc, const std::vector<Text>& pages, const Text& address) {
    const bool linksHold = LinksClearlyHold(toc, pages);
    if (linksHold && !toc.bookTitle.empty()) {
        return;
    }
    DocumentAnswer answer = ReadDocuments(toc, pages, address);
    if (toc.bookTitle.empty()) {
        toc.bookTitle = std::move(answer.bookTitle);
    }
    if (!linksHold && answer.urls.size() >= kFewChapters) {
        toc.titles = std::move(answer.titles);
        toc.urls = std::move(answer.urls);
    }
}

} // namespace quill
