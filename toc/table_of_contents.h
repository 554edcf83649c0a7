#pragma once

#include "core/controls.h"
#include "core/shared_state.h"
#include "core/text.h"

namespace quill {

// What a parse of a table of contents yields.
struct TableOfContents {
    Text bookTitle;
    Text siteRoot;
    TextArray titles;
    TextArray urls;
    // The 1-based number of the page that could not be read, which ended the list there; 0 when
    // every page was read.
    int unreadPage = 0;
};

// Fetches the table-of-contents page at `address` and its "下一页" pages and collects the
// chapter links. Touches no widget: runs on any thread, reading the address box through
// `controls` when it resolves links.
TableOfContents CollectTableOfContents(const Text& address, const Controls& controls);

// Makes `toc`, read from `address`, the list that the viewer and the batch work from; the next
// batch knows it for a new list.
void AdoptTableOfContents(SharedState& state, TableOfContents toc, const Text& address);

// The scheme and host of `address`, as a parse sets SiteRoot; a chapter read on its own resolves
// its links against it the same way.
Text SiteRootOf(const Text& address);

// Keeps the links that look like chapters; both arrays are rewritten.
void SelectChapterLinks(TextArray& titles, TextArray& urls);

} // namespace quill
