/*
 * Parses a small subset of CSS selectors into compounds and matches elements against them from
 * right to left. Parse splits the text into compounds joined by whitespace or '>', refuses
 * anything else, and caps their count. matches tests the last compound on the element itself, then
 * looks for each earlier one among its ancestors. nth-child tests read a SiblingPlaces table built
 * once from the root; an element missing from that table reads as place 0.
 */
#include "document/style_selector.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "document/element.h"

namespace quill {
namespace {

using Compound = StyleSelector::Compound;
using Position = StyleSelector::Position;

// Matching walks the ancestors once per compound; rules that hide rows need few compounds, and
// the cap keeps a hostile style sheet from making the walk explode.
constexpr std::size_t kMaxCompounds = 5;

// Bytes at or above 0x80 count as name characters, so a UTF-8 name is taken whole.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// Takes the longest leading run of name characters and moves `text` past it; empty when `text`
// starts with none.
std::string_view TakeName(std::string_view& text) {
    std::size_t length = 0;
    while (length < text.size() && IsNameChar(text[length])) {
        ++length;
    }
    const std::string_view name = text.substr(0, length);
    text.remove_prefix(length);
    return name;
}

std::string WithoutSpaces(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            kept.push_back(c);
        }
    }
    return kept;
}

// from_chars takes no leading '+', so it is stripped here. The whole text must be the number: "3x"
// or an empty text gives nothing, and so does a value too large for long.
std::optional<long> WholeNumber(std::string_view text) {
    long value = 0;
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "2n+1", "-n+8", "odd", "3": the argument of an nth pseudo-class.
std::optional<Position> ParsePosition(std::string_view argument, bool fromEnd) {
    // Spaces are dropped and letters lowered, so "2N + 1" reads as "2n+1". For "-n+8": the 'n' is
    // at 1, the coefficient "-" gives a = -1, and the rest "+8" gives b = 8.
    const std::string text = Lowered(WithoutSpaces(argument));
    if (text == "odd") {
        return Position{2, 1, fromEnd};
    }
    if (text == "even") {
        return Position{2, 0, fromEnd};
    }
    const std::size_t n = text.find('n');
    if (n == std::string::npos) {
        const std::optional<long> b = WholeNumber(text);
        return b ? std::optional(Position{0, *b, fromEnd}) : std::nullopt;
    }
    const std::string_view coefficient = std::string_view(text).substr(0, n);
    std::optional<long> a;
    if (coefficient.empty() || coefficient == "+") {
        a = 1;
    } else if (coefficient == "-") {
        a = -1;
    } else {
        a = WholeNumber(coefficient);
    }
    const std::string_view rest = std::string_view(text).substr(n + 1);
    const std::optional<long> b = rest.empty() ? std::optional<long>(0) : WholeNumber(rest);
    // The part after 'n' must begin with a sign, so "2n3" is refused even though "3" is a number.
    if (!a || !b || (!rest.empty() && rest.front() != '+' && rest.front() != '-')) {
        return std::nullopt;
    }
    return Position{*a, *b, fromEnd};
}

// One pseudo-class after its colon; false for any outside the subset.
bool TakePseudoClass(std::string_view& text, Compound& compound) {
    // The name is lowered, so "NTH-CHILD" is accepted; only nth-child and nth-last-child pass.
    const std::string name = Lowered(TakeName(text));
    const bool fromEnd = name == "nth-last-child";
    if ((name != "nth-child" && !fromEnd) || text.empty() || text.front() != '(') {
        return false;
    }
    // The first ')' ends the argument, and the text is consumed up to it before the argument is
    // judged.
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos) {
        return false;
    }
    const std::optional<Position> position = ParsePosition(text.substr(1, close - 1), fromEnd);
    text.remove_prefix(close + 1);
    if (!position) {
        return false;
    }
    compound.positions.push_back(*position);
    return true;
}

std::optional<Compound> TakeCompound(std::string_view& text) {
    Compound compound;
    // A compound may begin with "*", an element name, or straight away with '.', '#' or ':'; `any`
    // records that something was read.
    bool any = !text.empty() && text.front() == '*';
    if (any) {
        text.remove_prefix(1);
    } else {
        compound.name = Lowered(TakeName(text));
        any = !compound.name.empty();
    }
    while (!text.empty()) {
        const char mark = text.front();
        if (mark != '.' && mark != '#' && mark != ':') {
            break;
        }
        text.remove_prefix(1);
        if (mark == ':') {
            if (!TakePseudoClass(text, compound)) {
                return std::nullopt;
            }
        } else {
            const std::string_view name = TakeName(text);
            if (name.empty()) {
                return std::nullopt;
            }
            (mark == '.' ? compound.classes.emplace_back(name) : compound.id) = std::string(name);
        }
        any = true;
    }
    // Nothing readable at the current point gives no compound, which makes Parse refuse the whole
    // selector.
    return any ? std::optional(compound) : std::nullopt;
}

void SkipSpaces(std::string_view& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
}

// Splits the class attribute at whitespace and compares each token exactly, case included.
bool HasClass(const xmlNode* element, std::string_view wanted) {
    const std::string classes = AttributeValue(element, "class");
    std::string_view rest = classes;
    while (!rest.empty()) {
        SkipSpaces(rest);
        std::size_t end = 0;
        while (end < rest.size() && std::isspace(static_cast<unsigned char>(rest[end])) == 0) {
            ++end;
        }
        if (rest.substr(0, end) == wanted) {
            return true;
        }
        rest.remove_prefix(end);
    }
    return false;
}

// The place must equal a*k + b for some k >= 0. With 2n+1 and place 5, steps is 4: 4 % 2 == 0 and
// 4 / 2 == 2, so it holds. With -n+8 and place 9, steps is 1 and 1 / -1 == -1, so it fails. An a
// of 0 is handled first, since it would divide by zero.
bool PositionHolds(const Position& position, long place) {
    if (position.a == 0) {
        return place == position.b;
    }
    const long steps = place - position.b;
    return steps % position.a == 0 && steps / position.a >= 0;
}

bool CompoundMatches(const Compound& compound, const xmlNode* element,
                     const SiblingPlaces& places) {
    // An element without a parent never matches, nor does a node that is not an element.
    if (!IsElement(element) || element->parent == nullptr) {
        return false;
    }
    if (!compound.name.empty() && !IsElementNamed(element, compound.name)) {
        return false;
    }
    if (!compound.id.empty() && AttributeValue(element, "id") != compound.id) {
        return false;
    }
    for (const std::string& wanted : compound.classes) {
        if (!HasClass(element, wanted)) {
            return false;
        }
    }
    return std::all_of(compound.positions.begin(), compound.positions.end(), [&](const auto& p) {
        return PositionHolds(p, p.fromEnd ? places.fromEnd(element) : places.fromStart(element));
    });
}

// Whether compounds [0, last] match with `element` matching compound `last`.
bool MatchesUpTo(const std::vector<Compound>& compounds, std::size_t last, const xmlNode* element,
                 const SiblingPlaces& places) {
    // Recursion runs from the last compound toward the first. For a descendant link every element
    // ancestor is tried in turn; for a child link only the parent is, since the loop stops after
    // that one try.
    if (!CompoundMatches(compounds[last], element, places)) {
        return false;
    }
    if (last == 0) {
        return true;
    }
    // The walk stops at the first ancestor that is not an element, such as the document node above
    // <html>.
    for (const xmlNode* ancestor = element->parent; IsElement(ancestor);
         ancestor = ancestor->parent) {
        if (MatchesUpTo(compounds, last - 1, ancestor, places)) {
            return true;
        }
        if (compounds[last].childOfPrevious) {
            return false;
        }
    }
    return false;
}

} // namespace

// The root is alone among its element siblings, so it is first from both ends.
SiblingPlaces::SiblingPlaces(const xmlNode* root) {
    if (IsElement(root)) {
        m_places[root] = {1, 1};
        placeChildren(root);
    }
}

// Element children are gathered first so that their count is known for the places from the end.
// Three children get (1,3), (2,2) and (3,1). The recursion is as deep as the tree.
void SiblingPlaces::placeChildren(const xmlNode* parent) {
    std::vector<const xmlNode*> children;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (IsElement(child)) {
            children.push_back(child);
        }
    }
    const long count = static_cast<long>(children.size());
    for (long k = 0; k < count; ++k) {
        m_places[children[static_cast<std::size_t>(k)]] = {k + 1, count - k};
        placeChildren(children[static_cast<std::size_t>(k)]);
    }
}

long SiblingPlaces::fromStart(const xmlNode* element) const {
    const auto found = m_places.find(element);
    return found == m_places.end() ? 0 : found->second.first;
}

long SiblingPlaces::fromEnd(const xmlNode* element) const {
    const auto found = m_places.find(element);
    return found == m_places.end() ? 0 : found->second.second;
}

// Whitespace after a compound is a descendant link unless a '>' follows, which makes the next
// compound a child link.
std::optional<StyleSelector> StyleSelector::Parse(std::string_view text) {
    std::vector<Compound> compounds;
    SkipSpaces(text);
    bool child = false;
    while (!text.empty()) {
        std::optional<Compound> compound = TakeCompound(text);
        // Checked before the push, so a sixth compound refuses the selector.
        if (!compound || compounds.size() == kMaxCompounds) {
            return std::nullopt;
        }
        compound->childOfPrevious = child;
        compounds.push_back(std::move(*compound));
        const std::size_t before = text.size();
        SkipSpaces(text);
        child = !text.empty() && text.front() == '>';
        if (child) {
            text.remove_prefix(1);
            SkipSpaces(text);
        } else if (!text.empty() && before == text.size()) {
            return std::nullopt; // a character outside the subset
        }
    }
    // A trailing '>' with nothing after it refuses the selector.
    if (compounds.empty() || child) {
        return std::nullopt;
    }
    return StyleSelector(std::move(compounds));
}

bool StyleSelector::matches(const xmlNode* element, const SiblingPlaces& places) const {
    // Parse never builds a selector without compounds, so size() - 1 cannot wrap.
    return MatchesUpTo(m_compounds, m_compounds.size() - 1, element, places);
}

} // namespace quill
