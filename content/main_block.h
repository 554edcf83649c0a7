#pragma once

#include "content/han_count.h"
#include "core/text.h"
#include "regex/subject.h"

namespace quill {

// The markup block of a page that carries its text: the div or span content richest in Han
// characters, the earlier one on a tie; empty when no block holds a Han character.
Text ChooseMainBlock(const Subject& page);

// The main block with the counts the choice made on the way.
struct ScoredBlock {
    Text block;
    int blockHan = 0;
    PageHan pageHan; // the whole page's, markup included
};
ScoredBlock ChooseScoredBlock(const Subject& page);

} // namespace quill
