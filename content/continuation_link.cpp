/*
 * Finds a page's continuation link by its "下一页" or "下一章" label, and tells whether an address
 * belongs to the same chapter's file-name stem.
 */
#include "content/continuation_link.h"

#include <utility>

#include "regex/regex_object.h"

namespace quill {
namespace {

const FixedPattern& NextChapterPattern() {
    static const FixedPattern pattern(R"(href=["']*([\w/:\-\.]+)["']*["'\w\s=]*>下一章</a>)");
    return pattern;
}

// Group 1 of the first match only; empty when nothing matches.
Text FirstLink(const FixedPattern& pattern, const Subject& page) {
    RegexObject links;
    links.Create(pattern, page);
    return links.SubMatchText(1, 1);
}

} // namespace

const FixedPattern& NextPagePattern() {
    static const FixedPattern pattern(
        R"(href=["']*([\w/:\-\.]+)["']*["'\w\s=]*>下一页[:\u4e00-\u9fa5\s\(\)\w]*</a>)");
    return pattern;
}

// A next-page link wins, and only when none is found is the next-chapter link tried.
ContinuationLink FindLabelledContinuationLink(const Subject& page) {
    Text nextPage = FirstLink(NextPagePattern(), page);
    if (!nextPage.empty()) {
        return {std::move(nextPage), true};
    }
    return {FirstLink(NextChapterPattern(), page), false};
}

Text FindContinuationLink(const Subject& page) {
    return FindLabelledContinuationLink(page).address;
}

// Example: for "/b/123.html" the stem is "/b/123", so "/b/123_2.html" is in it, while
// "/b/1234.html" and "/b/123_2/x.html" are not.
bool IsInChapterStem(const Text& chapterAddress, const Text& address) {
    const std::size_t slash = chapterAddress.rfind('/');
    // An address with no "/" or ending in "/" has no file name to extend.
    if (slash == Text::npos || slash + 1 == chapterAddress.size()) {
        return false;
    }
    const std::size_t dot = chapterAddress.find('.', slash);
    const std::size_t stemEnd = dot == Text::npos ? chapterAddress.size() : dot;
    if (address.size() <= stemEnd || address.compare(0, stemEnd, chapterAddress, 0, stemEnd) != 0) {
        return false;
    }
    return (address[stemEnd] == '_' || address[stemEnd] == '-') &&
           address.find('/', stemEnd) == Text::npos;
}

} // namespace quill
