/*
 * Checks a table-of-contents address, reads the list through the shared collector and turns each
 * way it can fail into a one-line error. Callers get either a usable list or nothing.
 */
#include "chapter_list.h"

#include "address_check.h"
#include "core/codepage.h"
#include "messages.h"

namespace quill::cli {

std::optional<TableOfContents> ReadChapterList(const std::string& url, const Controls& controls) {
    if (const std::string problem = AddressProblem(url); !problem.empty()) {
        PrintError(problem);
        return std::nullopt;
    }
    // The collector takes the address in code page 936, so the UTF-8 address is converted first.
    TableOfContents toc = CollectTableOfContents(ConvertUtf8ToGbk(url), controls);
    if (toc.unreadPage == 1) {
        PrintError(url + ": the page cannot be read");
        return std::nullopt;
    }
    if (toc.urls.empty()) {
        PrintError(url + ": the page lists no chapters; is it a table of contents?");
        return std::nullopt;
    }
    // Any other nonzero page still leaves rows, so the partial list is returned after the warning.
    if (toc.unreadPage != 0) {
        PrintError("the list is incomplete: page " + std::to_string(toc.unreadPage) +
                   " of the table of contents cannot be read");
    }
    return toc;
}

} // namespace quill::cli
