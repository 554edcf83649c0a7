#include "content/story_choice.h"

#include "content/han_count.h"
#include "content/main_block.h"
#include "content/story_element.h"

namespace quill {

namespace {

// The story element replaces the block when it holds this many times the block's Han text,
constexpr double kStoryOverBlock = 1.25;
// and at least this many Han characters more: a few characters are no sign of a missed story.
constexpr int kLeastStoryGain = 50;

bool StoryBeatsBlock(int storyHan, int blockHan) {
    return storyHan > kStoryOverBlock * blockHan && storyHan - blockHan >= kLeastStoryGain;
}

} // namespace

// The markup search's block stands when it holds more than half of the page's Han characters:
// then the page is not read as a document at all. Otherwise the document's story element
// replaces the block when it holds over a quarter more Han characters outside links than the
// block (or the search found no block), and at least 50 more. Measured on real chapter pages: where
// the block was right, the story element held 0.97 to 1.01 times its Han text; where the block
// missed (none found, or a small navigation block), it held six times as much or more.
Text ChooseStoryMarkup(const Subject& page) {
    Text block = ChooseMainBlock(page);
    const int blockHan = CountHanChars(Subject(block));
    if (2 * blockHan > CountHanChars(page)) {
        return block;
    }
    StoryText story = FindStoryText(page.Utf8());
    if (StoryBeatsBlock(story.hanCount, blockHan)) {
        return std::move(story.markup);
    }
    return block;
}

} // namespace quill
