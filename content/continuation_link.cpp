#include "content/continuation_link.h"

#include "regex/regex_object.h"

namespace quill {
namespace {

const FixedPattern& NextChapterPattern() {
    static const FixedPattern pattern(R"(href=["']*([\w/:\-\.]+)["']*["'\w\s=]*>下一章</a>)");
    return pattern;
}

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

Text FindContinuationLink(const Subject& page) {
    const Text nextPage = FirstLink(NextPagePattern(), page);
    return nextPage.empty() ? FirstLink(NextChapterPattern(), page) : nextPage;
}

} // namespace quill
