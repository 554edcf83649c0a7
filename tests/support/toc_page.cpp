/*
 * Assembles a table-of-contents page from a title passed through Gbk, the links as given and an
 * optional next-page link, with CR LF after each list line.
 */
#include "toc_page.h"

#include "core/codepage.h"
#include "tests/support/continuation_links.h"

namespace quill::testing {

Text TocPage(const char* title, const std::vector<TocLink>& links, const std::string& next) {
    Text page = "<html><head><meta charset=\"gbk\"><title>" + Gbk(title) +
                "</title></head><body>\r\n<ul>\r\n";
    for (const TocLink& link : links) {
        page += "<li><a href=\"" + link.address + "\">" + link.title + "</a></li>\r\n";
    }
    if (!next.empty()) {
        page += NextPageLink(next) + "\r\n";
    }
    return page + "</ul></body></html>";
}

} // namespace quill::testing
