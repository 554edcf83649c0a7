#pragma once

#include "core/text.h"
#include "regex/subject.h"

namespace quill {

// The markup of a page's story: the main block the markup search chooses, or where that block
// plainly misses the story, the story element the page read as a document shows.
Text ChooseStoryMarkup(const Subject& page);

} // namespace quill
