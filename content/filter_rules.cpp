#include "content/delete_matches.h"
#include "content/text_cleanup.h"
#include "core/text_rules.h"

namespace quill {

// A rule that runs out of its time budget is skipped like a rejected rule.
Text ApplyFilterRules(const Text& text, const Controls& controls) {
    Text filtered = text;
    for (const Text& rule : SplitText(controls.filterRules(), kCrLf)) {
        filtered = DeleteMatches(rule, filtered, kUserPatternTimeBudget);
    }
    return filtered;
}

} // namespace quill
