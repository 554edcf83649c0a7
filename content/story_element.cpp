#include "content/story_element.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "content/han_count.h"
#include "core/codepage.h"
#include "document/element.h"
#include "document/html_document.h"

namespace quill {
namespace {

// Deeper trees than any page holds are read no further; the parser bounds depth too.
constexpr int kMaxDepth = 256;

// A block is left out of the story when more than this share of its Han text is link text.
constexpr double kLinkHeavyShare = 0.5;

bool Contains(const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string_view NameOf(const xmlNode* node) {
    return node->name == nullptr ? std::string_view() : reinterpret_cast<const char*>(node->name);
}

// Elements whose text no reader sees as story.
bool IsNeverStory(const xmlNode* node) {
    static constexpr std::array<std::string_view, 13> kNames{
        "script",   "style",  "noscript", "iframe", "template", "select", "option",
        "textarea", "button", "head",     "svg",    "object",   "map"};
    return Contains(kNames, NameOf(node));
}

// Elements that end a line of text.
bool IsBlock(const xmlNode* node) {
    static constexpr std::array<std::string_view, 28> kNames{
        "p",   "div", "br",   "tr",   "td",     "th",      "li",      "ul",        "ol",    "dl",
        "dt",  "dd",  "h1",   "h2",   "h3",     "h4",      "h5",      "h6",        "table", "tbody",
        "pre", "hr",  "body", "main", "center", "section", "article", "blockquote"};
    return Contains(kNames, NameOf(node));
}

// Elements whose text is a paragraph of their parent's, not a story of their own.
bool IsParagraph(const xmlNode* node) {
    static constexpr std::array<std::string_view, 7> kNames{"p",  "td",  "th",        "li",
                                                            "dd", "pre", "blockquote"};
    return Contains(kNames, NameOf(node));
}

bool IsHeading(const xmlNode* node) {
    static constexpr std::array<std::string_view, 6> kNames{"h1", "h2", "h3", "h4", "h5", "h6"};
    return Contains(kNames, NameOf(node));
}

// The value of an attribute as the parser holds it, without a copy; empty for a value made of
// more than one text node (entity references), which no class or id list needs.
std::string_view AttributeText(const xmlAttr* attribute) {
    const xmlNode* value = attribute->children;
    if (value == nullptr || value->next != nullptr || value->content == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value->content);
}

bool IsNoiseWord(std::string_view word) {
    static constexpr std::array<std::string_view, 12> kWords{
        "nav",    "navbar", "menu", "footer", "header", "breadcrumb",
        "banner", "ad",     "ads",  "advert", "share",  "sidebar"};
    return Contains(kWords, word);
}

// Whether a class or id list holds a word that pages of every kind use for what is not their
// content.
bool HoldsNoiseWord(std::string_view list) {
    constexpr std::size_t kLongestWord = 10;
    std::array<char, kLongestWord + 1> word{};
    std::size_t length = 0;
    bool tooLong = false;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        const auto c = i < list.size() ? static_cast<unsigned char>(list[i]) : ' ';
        if (std::isalnum(c) != 0) {
            tooLong = tooLong || length == kLongestWord;
            word[length < kLongestWord ? length++ : length] = static_cast<char>(std::tolower(c));
            continue;
        }
        if (length > 0 && !tooLong && IsNoiseWord(std::string_view(word.data(), length))) {
            return true;
        }
        length = 0;
        tooLong = false;
    }
    return false;
}

bool HasNoiseWord(const xmlNode* node) {
    for (const xmlAttr* attribute = node->properties; attribute != nullptr;
         attribute = attribute->next) {
        const std::string_view name = reinterpret_cast<const char*>(attribute->name);
        if ((name == "class" || name == "id") && HoldsNoiseWord(AttributeText(attribute))) {
            return true;
        }
    }
    return false;
}

// An element no reader sees as story. Elements without attributes, most of a page, are told
// by name alone.
bool IsLeftOut(const xmlNode* node) {
    return IsNeverStory(node) ||
           (node->properties != nullptr && (IsHiddenByAttributes(node) || HasNoiseWord(node)));
}

std::string_view TextOf(const xmlNode* node) {
    return node->content == nullptr ? std::string_view()
                                    : reinterpret_cast<const char*>(node->content);
}

struct Counts {
    int han = 0;
    int linkHan = 0;
};

// What the census knows of an element it reached, and the element's story score.
struct ElementFacts {
    const xmlNode* node = nullptr;
    Counts counts;
    bool leftOut = true;
    double score = 0;
};

// Han characters of every element's readable text, and how many of them are link text. Each
// element reached keeps its place in the census in the parser's field for the application's
// use, so that no lookup table is needed.
class Census {
  public:
    Counts count(xmlNode* node, bool inLink, int depth) {
        Counts counts;
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            counts.han = CountHanChars(TextOf(node));
            counts.linkHan = inLink ? counts.han : 0;
            return counts;
        }
        if (!IsElement(node) || depth > kMaxDepth) {
            return counts;
        }
        const std::size_t place = m_facts.size();
        m_facts.push_back({node, {}, IsLeftOut(node), 0});
        node->_private = reinterpret_cast<void*>(place + 1);
        if (m_facts[place].leftOut) {
            return counts;
        }
        const bool link = inLink || IsElementNamed(node, "a");
        for (xmlNode* child = node->children; child != nullptr; child = child->next) {
            const Counts inner = count(child, link, depth + 1);
            counts.han += inner.han;
            counts.linkHan += inner.linkHan;
        }
        m_facts[place].counts = counts;
        return counts;
    }

    // Null for a node the census did not reach.
    ElementFacts* factsOf(const xmlNode* node) {
        const auto place = reinterpret_cast<std::size_t>(node->_private);
        return place == 0 || place > m_facts.size() ? nullptr : &m_facts[place - 1];
    }
    const ElementFacts* factsOf(const xmlNode* node) const {
        return const_cast<Census*>(this)->factsOf(node);
    }

    Counts of(const xmlNode* node) const {
        const ElementFacts* facts = factsOf(node);
        return facts == nullptr ? Counts() : facts->counts;
    }
    // Elements the census never reached are left out.
    bool leftOut(const xmlNode* node) const {
        const ElementFacts* facts = factsOf(node);
        return facts == nullptr || facts->leftOut;
    }

    const std::vector<ElementFacts>& facts() const { return m_facts; }

  private:
    std::vector<ElementFacts> m_facts;
};

bool IsLinkHeavy(const Counts& counts) {
    return counts.linkHan > kLinkHeavyShare * counts.han;
}

// Scores in the manner of reader-mode extractors: each paragraph's Han text outside links
// scores for the element that holds it, half as much for the one above. A paragraph is a
// paragraph-like element, or a run of text and inline markup loose in any other element.
class StoryScores {
  public:
    explicit StoryScores(Census& census) : m_census(census) {}

    void score(const xmlNode* node, int depth) {
        if (!IsElement(node) || m_census.leftOut(node) || depth > kMaxDepth) {
            return;
        }
        int loose = 0;
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (IsElement(child) && IsBlock(child)) {
                score(child, depth + 1);
            } else if (IsElement(child)) {
                const Counts counts = m_census.of(child);
                loose += counts.han - counts.linkHan;
                score(child, depth + 1);
            } else if (child->type == XML_TEXT_NODE) {
                loose += CountHanChars(TextOf(child));
            }
        }
        if (loose == 0) {
            return;
        }
        const xmlNode* holder = IsParagraph(node) ? node->parent : node;
        add(holder, loose);
        if (holder != nullptr) {
            add(holder->parent, loose / 2.0);
        }
    }

    // The element with the best score after the link penalty, the first in document order on
    // a tie; null when none scored.
    const xmlNode* best() const {
        const xmlNode* best = nullptr;
        double bestScore = 0;
        for (const ElementFacts& facts : m_census.facts()) {
            const Counts& counts = facts.counts;
            const double density =
                counts.han == 0 ? 0 : static_cast<double>(counts.linkHan) / counts.han;
            const double value = facts.score * (1 - density);
            if (value > bestScore) {
                bestScore = value;
                best = facts.node;
            }
        }
        return best;
    }

  private:
    void add(const xmlNode* node, double score) {
        if (ElementFacts* facts = IsElement(node) ? m_census.factsOf(node) : nullptr) {
            facts->score += score;
        }
    }

    Census& m_census;
};

bool IsSpaceByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The story element's text as lines: blocks and line breaks end a line.
class LineWriter {
  public:
    explicit LineWriter(const Census& census) : m_census(census) {}

    void write(const xmlNode* node, int depth) {
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
                append(TextOf(child));
            } else if (IsElement(child) && depth < kMaxDepth && isStory(child)) {
                const bool block = IsBlock(child);
                if (block) {
                    endLine();
                }
                write(child, depth + 1);
                if (block) {
                    endLine();
                }
            }
        }
    }

    StoryText finish() {
        endLine();
        return {ConvertUtf8ToGbk(m_lines), m_hanCount};
    }

  private:
    bool isStory(const xmlNode* node) const {
        if (m_census.leftOut(node) || IsHeading(node)) {
            return false;
        }
        const Counts counts = m_census.of(node);
        return counts.han == 0 ? !IsElementNamed(node, "a") : !IsLinkHeavy(counts);
    }

    void append(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const bool noBreakSpace = c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0';
            if (IsSpaceByte(c) || noBreakSpace) {
                m_pendingSpace = !m_line.empty();
                i += noBreakSpace ? 1 : 0;
                continue;
            }
            if (m_pendingSpace) {
                m_line += ' ';
                m_pendingSpace = false;
            }
            if (c == '&') {
                m_line += "&#38;";
            } else if (c == '<') {
                m_line += "&#60;";
            } else {
                m_line += c;
            }
        }
    }

    void endLine() {
        m_pendingSpace = false;
        if (m_line.empty()) {
            return;
        }
        m_hanCount += CountHanChars(m_line);
        if (!m_lines.empty()) {
            m_lines += kCrLf;
        }
        m_lines += m_line;
        m_line.clear();
    }

    const Census& m_census;
    std::string m_line;
    bool m_pendingSpace = false;
    std::string m_lines;
    int m_hanCount = 0;
};

} // namespace

StoryText FindStoryText(std::string_view utf8Page) {
    const HtmlDocument document(utf8Page);
    xmlNode* root = document.root();
    if (root == nullptr) {
        return {};
    }
    Census census;
    census.count(root, false, 0);
    StoryScores scores(census);
    scores.score(root, 0);
    const xmlNode* story = scores.best();
    if (story == nullptr) {
        return {};
    }
    LineWriter lines(census);
    lines.write(story, 0);
    return lines.finish();
}

} // namespace quill
