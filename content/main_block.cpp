#include "content/main_block.h"

#include "content/han_count.h"
#include "regex/regex_object.h"

namespace quill {
namespace {

const FixedPattern& BlockPattern() {
    static const FixedPattern pattern(R"(<div.*?>([\s\S]*?)</div>|<span.*?>([\s\S]*?)</span>)");
    return pattern;
}

// Blocks are counted where they stand in the page; only the chosen one is converted.
Subject BlockContent(const RegexObject& blocks, int match) {
    const Subject div = blocks.SubMatchSubject(match, 1);
    return div.Empty() ? blocks.SubMatchSubject(match, 2) : div;
}

} // namespace

Text ChooseMainBlock(const Subject& page) {
    return ChooseScoredBlock(page).block;
}

ScoredBlock ChooseScoredBlock(const Subject& page) {
    const PageHan pageHan = CountPageHan(page);
    const int total = pageHan.total;
    RegexObject blocks;
    blocks.Create(BlockPattern(), page);
    int bestCount = 0;
    Subject bestBlock;
    for (int match = 1; match <= blocks.MatchCount(); ++match) {
        Subject block = BlockContent(blocks, match);
        const int count = CountHanChars(block);
        // A block with more than half of the page's Han characters cannot be beaten.
        if (2 * count > total) {
            return {block.ToText(), count, pageHan};
        }
        if (count > bestCount) {
            bestCount = count;
            bestBlock = std::move(block);
        }
    }
    return {bestBlock.ToText(), bestCount, pageHan};
}

} // namespace quill
