#pragma once

#include "core/text.h"
#include "regex/fixed_pattern.h"
#include "regex/subject.h"

namespace quill {

// A "下一页" link; group 1 is its address as the page writes it.
const FixedPattern& NextPagePattern();

// The address of a page's "下一页" link, else of its "下一章" link, exactly as the page writes
// it; empty when the page has neither.
Text FindContinuationLink(const Subject& page);

} // namespace quill
