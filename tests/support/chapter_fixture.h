#pragma once

#include <string>

#include "core/text.h"

namespace quill::testing {

// The chapters of the tests' books are numbered from 1, as their titles read: chapter 1 is
// "第1章". A chapter list counts its rows from 0, so row r holds chapter ChapterOfRow(r).
constexpr int ChapterOfRow(int row) {
    return row + 1;
}

// "第<chapter>章", in code page 936.
Text ChapterTitle(int chapter);
// Han text in code page 936 that names its chapter and never holds its title.
Text ChapterBody(int chapter);
// A chapter page: a navigation block, the text block holding `text`, then `after` (links,
// further blocks). Its markup is ASCII, so the page is in whatever encoding `text` and `after`
// are; `charset` is what its head declares.
std::string ChapterPage(const std::string& text, const std::string& after = {},
                        const std::string& charset = "gbk");
// What a worker stores for a chapter whose `text` lacks its title: the title column as the list
// fills it, the title, then the text, each ending a line.
Text StoredChapter(int chapter, const Text& text);

} // namespace quill::testing
