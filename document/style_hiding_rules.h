#pragma once

#include <libxml/tree.h>
#include <optional>
#include <vector>

#include "document/style_selector.h"

namespace quill {

// The rules of a page's own <style> elements that hide what they select (display:none or
// visibility:hidden), as far as their selectors fall in StyleSelector's subset.
class StyleHidingRules final {
  public:
    explicit StyleHidingRules(const xmlNode* root);

    bool hides(const xmlNode* element) const;
    bool empty() const { return m_selectors.empty(); }

  private:
    std::vector<StyleSelector> m_selectors;
    // Taken only when some rule hides.
    std::optional<SiblingPlaces> m_places;
};

} // namespace quill
