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

bool HoldsHalf(int part, int whole) {
    return 2 * part > whole;
}

// Han characters outside links are as many as any story element can hold.
bool MayMissTheStory(const ScoredBlock& scored) {
    const int outsideLinks = scored.pageHan.total - scored.pageHan.inLinks;
    return !HoldsHalf(scored.blockHan, outsideLinks) &&
           StoryBeatsBlock(outsideLinks, scored.blockHan);
}

} // namespace

// The markup search's block stands, and the page is not read as a document at all, when the
// block holds more than half of the page's Han characters outside links, or when those could
// not make a story that beats it. Otherwise the document's story element replaces the block
// when it holds over a quarter more Han characters (outside links) than the block, and at
// least 50 more; so where the search found no block, a story of 50 Han characters or more is
// taken. Measured on real chapter pages: where the block was right, the story element held
// 0.97 to 1.01 times its Han text; where the block missed the story (none found, or a small
// navigation block), the story element held six times as much or more.
Text ChooseStoryMarkup(const Subject& page) {
    ScoredBlock scored = ChooseScoredBlock(page);
    if (!MayMissTheStory(scored)) {
        return std::move(scored.block);
    }
    StoryText story = FindStoryText(page.Utf8());
    if (StoryBeatsBlock(story.hanCount, scored.blockHan)) {
        return std::move(story.markup);
    }
    return std::move(scored.block);
}

} // namespace quill
