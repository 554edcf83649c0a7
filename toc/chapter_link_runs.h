#pragma once

#include <libxml/tree.h>
#include <string>
#include <vector>

namespace quill {

// A chapter link as the page writes it: its address and its text, both UTF-8.
struct PageLink {
    std::string href;
    std::string title;
};

// The chapter links of a table-of-contents document: the largest run of visible sibling links of
// one shape (one container, one address pattern), in document order. A row whose address comes
// again later in the run is the "latest chapters" copy and is left out.
std::vector<PageLink> ChapterLinkRun(const xmlNode* root);

} // namespace quill
