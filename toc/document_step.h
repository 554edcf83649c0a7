#pragma once

#include <vector>

#include "core/text.h"
#include "toc/table_of_contents.h"

namespace quill {

// What the pattern rules read: every page in code page 936, in order, and how many links their
// link pattern matched over all of them.
struct PagesRead {
    std::vector<Text> pages;
    std::size_t linksMatched = 0;
};

// Where the pattern rules found no title or no plainly right chapter list, reads the pages as
// documents and takes the title and links found there. `address` is the address box's text,
// against which links are resolved.
void ApplyDocumentStep(TableOfContents& toc, const PagesRead& read, const Text& address);

} // namespace quill
