#pragma once

#include "core/text.h"
#include "regex/fixed_pattern.h"
#include "regex/subject.h"

namespace quill {

// A "下一页" link; group 1 is its address as the page writes it.
const FixedPattern& NextPagePattern();

struct ContinuationLink {
    Text address; // as the page writes it; empty when the page has no continuation link
    bool labelledNextPage = false; // a "下一页" link rather than a "下一章" one
};

// A page's "下一页" link, else its "下一章" link.
ContinuationLink FindLabelledContinuationLink(const Subject& page);
// The address of FindLabelledContinuationLink.
Text FindContinuationLink(const Subject& page);

// Whether `address` (absolute) lies in the address stem of the chapter at `chapterAddress`:
// the same folder, and a file name that goes on from the chapter's, as "123.html" goes on to
// "123_2.html".
bool IsInChapterStem(const Text& chapterAddress, const Text& address);

} // namespace quill
