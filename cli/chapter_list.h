#pragma once

#include <optional>
#include <string>

#include "core/controls.h"
#include "toc/table_of_contents.h"

namespace quill::cli {

// The table of contents at `url` (UTF-8), read as the window's "目录解析" reads it, links
// resolved against the address `controls` give. Nothing, after a one-line error on stderr,
// when the address is of no use: no scheme or an unknown one, a first page that cannot be read,
// or a page that lists no chapters. A list that a later page broke off comes back with a
// warning.
std::optional<TableOfContents> ReadChapterList(const std::string& url, const Controls& controls);

} // namespace quill::cli
