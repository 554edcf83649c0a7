#include "content/story_element.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <unordered_map>

#include "core/codepage.h"
#include "document/element.h"
#include "document/html_document.h"

namespace quill {
namespace {

// Deeper trees than any page holds are read no further; the parser bounds depth too.
constexpr int kMaxDepth = 256;

// A block is left out of the story when more than this share of its Han text is link text.
constexpr double kLinkHeavyShare = 0.5;

using Names = std::array<std::string_view, 13>;

bool Contains(const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements whose text no reader sees as story.
bool IsNeverStory(const xmlNode* node) {
    static constexpr Names kNames{"script", "style",  "noscript", "iframe", "template",
                                  "select", "option", "textarea", "button", "head",
                                  "svg",    "object", "map"};
    return Contains(kNames, reinterpret_cast<const char*>(node->name));
}

// Elements that end a line of text.
bool IsBlock(const xmlNode* node) {
    static constexpr std::array<std::string_view, 26> kNames{
        "p",  "div", "br", "tr",    "td",         "th",      "li",      "ul",   "ol",
        "dl", "dt",  "dd", "table", "tbody",      "section", "article", "main", "pre",
        "h1", "h2",  "h3", "h4",    "blockquote", "center",  "hr",      "body"};
    return Contains(kNames, reinterpret_cast<const char*>(node->name));
}

// Elements whose text is a paragraph of their parent's, not a story of their own.
bool IsParagraph(const xmlNode* node) {
    static constexpr std::array<std::string_view, 8> kNames{"p",  "td",  "th",         "li",
                                                            "dd", "pre", "blockquote", "h5"};
    return Contains(kNames, reinterpret_cast<const char*>(node->name));
}

bool IsHeading(const xmlNode* node) {
    static constexpr std::array<std::string_view, 4> kNames{"h1", "h2", "h3", "h4"};
    return Contains(kNames, reinterpret_cast<const char*>(node->name));
}

// Class and id words that pages of every kind use for what is not their content.
bool HasNoiseWord(const xmlNode* node) {
    static constexpr std::array<std::string_view, 12> kWords{
        "nav",    "navbar", "menu", "footer", "header", "breadcrumb",
        "banner", "ad",     "ads",  "advert", "share",  "sidebar"};
    for (const char* attribute : {"class", "id"}) {
        std::string word;
        const std::string value = AttributeValue(node, attribute) + ' ';
        for (const char c : value) {
            if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else if (!word.empty()) {
                if (Contains(kWords, word)) {
                    return true;
                }
                word.clear();
            }
        }
    }
    return false;
}

bool IsLeftOut(const xmlNode* node) {
    return IsNeverStory(node) || IsHiddenByAttributes(node) || HasNoiseWord(node);
}

// U+4E00..U+9FA5 in UTF-8: E4 B8 80 up to E9 BE A5.
int HanCount(std::string_view utf8) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0xE4 || b0 > 0xE9) {
            continue;
        }
        const unsigned code = ((b0 & 0x0Fu) << 12) |
                              ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                              (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
        if ((static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80 &&
            (static_cast<unsigned char>(utf8[i + 2]) & 0xC0) == 0x80 && code >= 0x4E00 &&
            code <= 0x9FA5) {
            ++count;
            i += 2;
        }
    }
    return count;
}

std::string_view TextOf(const xmlNode* node) {
    return node->content == nullptr ? std::string_view()
                                    : reinterpret_cast<const char*>(node->content);
}

struct Counts {
    int han = 0;
    int linkHan = 0;
};

// Han characters of every element's readable text, and how many of them are link text.
class Census {
  public:
    Counts count(const xmlNode* node, bool inLink, int depth) {
        Counts counts;
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            counts.han = HanCount(TextOf(node));
            counts.linkHan = inLink ? counts.han : 0;
            return counts;
        }
        if (!IsElement(node) || IsLeftOut(node) || depth > kMaxDepth) {
            return counts;
        }
        const bool link = inLink || IsElementNamed(node, "a");
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            const Counts inner = count(child, link, depth + 1);
            counts.han += inner.han;
            counts.linkHan += inner.linkHan;
        }
        m_counts[node] = counts;
        return counts;
    }

    Counts of(const xmlNode* node) const {
        const auto found = m_counts.find(node);
        return found == m_counts.end() ? Counts() : found->second;
    }

  private:
    std::unordered_map<const xmlNode*, Counts> m_counts;
};

bool IsLinkHeavy(const Counts& counts) {
    return counts.linkHan > kLinkHeavyShare * counts.han;
}

// Scores in the manner of reader-mode extractors: each paragraph's Han text outside links
// scores for the element that holds it, half as much for the one above. A paragraph is a
// paragraph-like element, or a run of text and inline markup loose in any other element.
class StoryScores {
  public:
    explicit StoryScores(const Census& census) : m_census(census) {}

    void score(const xmlNode* node, int depth) {
        if (!IsElement(node) || IsLeftOut(node) || depth > kMaxDepth) {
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
                loose += HanCount(TextOf(child));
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

    // The element with the best score after the link penalty; null when none scored.
    const xmlNode* best() const {
        const xmlNode* best = nullptr;
        double bestScore = 0;
        for (const auto& [node, score] : m_scores) {
            const Counts counts = m_census.of(node);
            const double density =
                counts.han == 0 ? 0 : static_cast<double>(counts.linkHan) / counts.han;
            const double value = score * (1 - density);
            if (value > bestScore) {
                bestScore = value;
                best = node;
            }
        }
        return best;
    }

  private:
    void add(const xmlNode* node, double score) {
        if (IsElement(node)) {
            m_scores[node] += score;
        }
    }

    const Census& m_census;
    std::unordered_map<const xmlNode*, double> m_scores;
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
        return std::move(m_story);
    }

  private:
    bool isStory(const xmlNode* node) const {
        if (IsLeftOut(node) || IsHeading(node)) {
            return false;
        }
        const Counts counts = m_census.of(node);
        return counts.han == 0 ? !IsElementNamed(node, "a") : !IsLinkHeavy(counts);
    }

    void append(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (IsSpaceByte(c) || text.compare(i, 2, "\xC2\xA0") == 0) {
                m_pendingSpace = !m_line.empty();
                i += IsSpaceByte(c) ? 0 : 1;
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
        m_story.hanCount += HanCount(m_line);
        if (!m_story.markup.empty()) {
            m_story.markup += kCrLf;
        }
        m_story.markup += ConvertUtf8ToGbk(m_line);
        m_line.clear();
    }

    const Census& m_census;
    std::string m_line;
    bool m_pendingSpace = false;
    StoryText m_story;
};

} // namespace

StoryText FindStoryText(std::string_view utf8Page) {
    const HtmlDocument document(utf8Page);
    const xmlNode* root = document.root();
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
