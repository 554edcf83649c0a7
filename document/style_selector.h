#pragma once

#include <libxml/tree.h>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quill {

// Every element's 1-based place among its parent's element children, counted from the start
// and from the end, taken in one walk so that nth-child tests do not walk siblings again.
class SiblingPlaces final {
  public:
    explicit SiblingPlaces(const xmlNode* root);

    long fromStart(const xmlNode* element) const;
    long fromEnd(const xmlNode* element) const;

  private:
    void placeChildren(const xmlNode* parent);

    std::unordered_map<const xmlNode*, std::pair<long, long>> m_places;
};

// A small subset of CSS selectors, enough for the rules pages use to hide rows: compounds of an
// element name, classes, an id, :nth-child(An+B) and :nth-last-child(An+B), joined by the
// descendant (space) and child (>) combinators.
class StyleSelector final {
  public:
    // Empty when the text holds anything outside the subset; such a selector matches nothing.
    static std::optional<StyleSelector> Parse(std::string_view text);

    bool matches(const xmlNode* element, const SiblingPlaces& places) const;

    // An+B: the 1-based positions n >= 1 for which some k >= 0 gives n = A*k + B.
    struct Position {
        long a = 0;
        long b = 0;
        bool fromEnd = false;
    };
    struct Compound {
        std::string name; // empty for any element
        std::string id;
        std::vector<std::string> classes;
        std::vector<Position> positions;
        // How this compound relates to the one before it.
        bool childOfPrevious = false;
    };

  private:
    explicit StyleSelector(std::vector<Compound> compounds) : m_compounds(std::move(compounds)) {}

    std::vector<Compound> m_compounds;
};

} // namespace quill
