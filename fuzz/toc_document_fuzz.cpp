#include <cstdlib>
#include <string_view>

#include "document/html_document.h"
#include "toc/book_title.h"
#include "toc/chapter_link_runs.h"

using namespace quill;

// The table-of-contents document step over any page: no crash, and no link without an address.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const HtmlDocument document(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const PageLink& link : ChapterLinkRun(document.root())) {
        if (link.href.empty()) {
            std::abort();
        }
    }
    BookTitleOf(document.root());
    return 0;
}
