#pragma once

#include <libxml/tree.h>

#include "core/text.h"

namespace quill {

// The book's name from a table-of-contents document, in code page 936: the page title up to the
// first separator, without the words sites add; else the first h1; else empty.
Text BookTitleOf(const xmlNode* root);

} // namespace quill
