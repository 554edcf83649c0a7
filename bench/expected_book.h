#pragma once

#include "core/text.h"
#include "tools/demo_site/demo_book.h"

namespace quill {

// What a batch over the whole demo book must write: the title line, then every chapter as a
// worker stores it.
Text ExpectedBook(const demo::DemoBook& book);

} // namespace quill
