#pragma once

#include <string>

#include "toc/table_of_contents.h"

namespace quill::cli {

// The book title on the first line, then one line per chapter: number, title and address,
// separated by tabs. UTF-8; a tab or line break inside a field becomes a space.
std::string TabSeparatedListing(const TableOfContents& toc);
// {"title": ..., "complete": ..., "chapters": [{"number": 1, "title": ..., "url": ...}, ...]}
std::string JsonListing(const TableOfContents& toc);

} // namespace quill::cli
