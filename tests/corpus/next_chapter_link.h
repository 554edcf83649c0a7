#pragma once

#include <string>
#include <string_view>

namespace quill::testing {

// The address of the chapter after this one, as the page's own navigation names it, resolved
// against `pageAddress`; empty when the page names none. The first link, in document order, whose
// text - or whose parent's text, for a label such as "下一章：<title>" before the link - starts
// with 下一章; failing that, the first link whose text is 下一页 and that leads out of the page's
// address stem, since a 下一页 into the same stem is a continuation page of this chapter.
std::string NextChapterLink(std::string_view utf8Page, const std::string& pageAddress);
// The address of the page's first 下一页 link, resolved against `pageAddress`; empty when none.
std::string NextPageLink(std::string_view utf8Page, const std::string& pageAddress);

} // namespace quill::testing
