#pragma once

#include <string>
#include <vector>

#include "core/text.h"

namespace quill::testing {

// One link of a table of contents: where it leads and its title in code page 936.
struct TocLink {
    std::string address;
    Text title;
};

// A table-of-contents page in code page 936 that declares gbk: `title` (UTF-8 here) in its
// title element, a list item linking each of `links`, then a "下一页" link to `next` unless it
// is empty.
Text TocPage(const char* title, const std::vector<TocLink>& links, const std::string& next = {});

} // namespace quill::testing
