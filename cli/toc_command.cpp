/*
 * Prints the chapter list of a table of contents, tab-separated or as JSON. Status 1 means a later
 * page broke the list off; status 2 means no list could be read.
 */
#include "toc_command.h"

#include <cstdio>

#include "chapter_list.h"
#include "command_line_controls.h"
#include "toc_listing.h"

namespace quill::cli {

ExitStatus RunToc(const CommandLine& line) {
    const CommandLineControls controls(PageSettings(line));
    const std::optional<TableOfContents> toc = ReadChapterList(line.url, controls);
    if (!toc) {
        return kExitUsage;
    }
    const std::string listing = line.json ? JsonListing(*toc) : TabSeparatedListing(*toc);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return toc->unreadPage == 0 ? kExitWhole : kExitChaptersFailed;
}

} // namespace quill::cli
