#pragma once

#include <vector>

#include "core/text.h"
#include "toc/table_of_contents.h"

namespace quill {

// Where the pattern rules found no title or no plausible chapter list, reads the pages (code page
// 936, in the order they were read) as documents and takes the title and links found there.
// `address` is the address box's text, against which links are resolved.
void ApplyDocumentStep(TableOfContents& toc, const std::vector<Text>& pages, const Text& address);

} // namespace quill
