/*
 * Applies the filter box's rules in order, each deleting from the previous rule's output, under
 * the user-pattern time budget.
 */
#include "content/filter_rules.h"

#include "content/delete_matches.h"
#include "core/text_rules.h"

namespace quill {

Subject ApplyFilterRules(const Subject& text, const Controls& controls) {
    Subject filtered = text;
    for (const Text& rule : SplitText(controls.filterRules(), kCrLf)) {
        filtered = DeleteMatches(rule, filtered, kUserPatternTimeBudget);
    }
    return filtered;
}

Text ApplyFilterRules(const Text& text, const Controls& controls) {
    return ApplyFilterRules(Subject(text), controls).ToText();
}

} // namespace quill
