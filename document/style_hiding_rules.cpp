/*
 * Gathers the hiding rules of a page's own <style> elements and tests elements against them. The
 * constructor walks the element tree for style elements, strips CSS comments from each one's text,
 * splits the sheet into rules, and keeps the parsed selectors of top-level rules whose
 * declarations hide. It builds the sibling-place table only when at least one selector was kept.
 * hides then asks each kept selector in turn, so m_places is read only when the vector is
 * non-empty, which is exactly when the constructor set it.
 */
#include "document/style_hiding_rules.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "document/element.h"

namespace quill {
namespace {

std::string WithoutComments(std::string_view sheet) {
    std::string kept;
    while (!sheet.empty()) {
        const std::size_t open = sheet.find("/*");
        kept.append(sheet.substr(0, open));
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = sheet.find("*/", open + 2);
        sheet.remove_prefix(close == std::string_view::npos ? sheet.size() : close + 2);
    }
    return kept;
}

// Whitespace is dropped and letters lowered before a plain substring search, so "Display : NONE"
// also counts, in any declaration of the block.
bool DeclarationsHide(std::string_view declarations) {
    std::string squeezed;
    for (const char c : declarations) {
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            squeezed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return squeezed.find("display:none") != std::string::npos ||
           squeezed.find("visibility:hidden") != std::string::npos;
}

// Adds the selectors of every hiding rule in `sheet`. Rules nested in at-rules (@media and the
// like) hold only for some screens and are passed over with their block.
void AddHidingSelectors(std::string_view sheet, std::vector<StyleSelector>& selectors) {
    // Each pass takes one rule: the prelude before its first '{', and the block up to the brace
    // that balances it.
    while (!sheet.empty()) {
        const std::size_t open = sheet.find('{');
        if (open == std::string_view::npos) {
            return;
        }
        const std::string_view prelude = sheet.substr(0, open);
        std::size_t close = open + 1;
        // Counts nested braces so an at-rule's inner rules stay inside its block; close ends one
        // past the matching '}'. For "p{a{}}x", open is 1, the loop stops with close at 6, and the
        // block is "a{}".
        for (int depth = 1; close < sheet.size() && depth > 0; ++close) {
            depth += sheet[close] == '{' ? 1 : sheet[close] == '}' ? -1 : 0;
        }
        const std::string_view block = sheet.substr(open + 1, close - open - 2);
        sheet.remove_prefix(std::min(close, sheet.size()));
        // Any '@' in the prelude marks an at-rule, whose whole block, nested rules included, is
        // skipped here.
        if (prelude.find('@') != std::string_view::npos || !DeclarationsHide(block)) {
            continue;
        }
        std::string_view list = prelude;
        // A selector list splits at each comma; members outside the subset are dropped one by one,
        // so the others of the same rule still count.
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            if (auto selector = StyleSelector::Parse(list.substr(0, comma))) {
                selectors.push_back(std::move(*selector));
            }
            list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        }
    }
}

// Walks siblings and recurses only into elements that are not <style>, so a style element's own
// children are read as text, never searched.
void CollectStyleElements(const xmlNode* node, std::vector<StyleSelector>& selectors) {
    for (; node != nullptr; node = node->next) {
        if (IsElementNamed(node, "style")) {
            AddHidingSelectors(WithoutComments(TextContent(node)), selectors);
        } else if (IsElement(node)) {
            CollectStyleElements(node->children, selectors);
        }
    }
}

} // namespace

StyleHidingRules::StyleHidingRules(const xmlNode* root) {
    CollectStyleElements(root, m_selectors);
    // The place table walks the whole tree, so a page without hiding rules never pays for it.
    if (!m_selectors.empty()) {
        m_places.emplace(root);
    }
}

bool StyleHidingRules::hides(const xmlNode* element) const {
    return std::any_of(m_selectors.begin(), m_selectors.end(), [&](const StyleSelector& selector) {
        return selector.matches(element, *m_places);
    });
}

} // namespace quill
