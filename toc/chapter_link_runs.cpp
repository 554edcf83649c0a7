#include "toc/chapter_link_runs.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "document/element.h"
#include "document/style_hiding_rules.h"
#include "toc/address_shape.h"
#include "toc/clicked_address.h"

namespace quill {
namespace {

// Texts of page-selector links, never chapters.
const char* const kPageSelectorTexts[] = {"上一页", "下一页", "首页", "尾页", "末页"};

// Share of steps that must go one way for a run to count as being in reading order, and the
// weight of a run that is not.
struct Share {
    std::size_t numerator;
    std::size_t denominator;
};
constexpr Share kOrderedShare{4, 5};
constexpr double kUnorderedWeight = 0.5;

struct Candidate {
    const xmlNode* element;
    PageLink link;
};

bool IsScriptAddress(std::string_view href) {
    constexpr std::string_view kScheme = "javascript:";
    return href.size() >= kScheme.size() &&
           std::equal(kScheme.begin(), kScheme.end(), href.begin(), [](char want, char c) {
               return want == std::tolower(static_cast<unsigned char>(c));
           });
}

std::string LinkAddress(const xmlNode* element) {
    if (IsElementNamed(element, "a")) {
        std::string href = AttributeValue(element, "href");
        const bool usable = !href.empty() && href.front() != '#' && !IsScriptAddress(href);
        if (usable) {
            return href;
        }
    }
    return ClickedAddress(AttributeValue(element, "onclick"));
}

// Runs of spaces, tabs, line ends, no-break and ideographic spaces become one space.
std::string CollapsedText(const std::string& text) {
    std::string collapsed;
    bool space = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = std::string_view(text).substr(i);
        std::size_t width = std::isspace(static_cast<unsigned char>(text[i])) != 0 ? 1 : 0;
        width = rest.starts_with("\xC2\xA0") ? 2 : rest.starts_with("\xE3\x80\x80") ? 3 : width;
        if (width > 0) {
            space = !collapsed.empty();
            i += width - 1;
            continue;
        }
        if (space) {
            collapsed.push_back(' ');
            space = false;
        }
        collapsed.push_back(text[i]);
    }
    return collapsed;
}

bool IsPageSelectorText(const std::string& title) {
    return std::any_of(std::begin(kPageSelectorTexts), std::end(kPageSelectorTexts),
                       [&](const char* text) { return title == text; });
}

// Elements whose links are never chapters: form controls and what scripts or styles hold.
bool HoldsNoChapters(const xmlNode* element) {
    return IsElementNamed(element, "select") || IsElementNamed(element, "script") ||
           IsElementNamed(element, "style") || IsElementNamed(element, "template") ||
           IsElementNamed(element, "head");
}

void CollectCandidates(const xmlNode* node, std::vector<Candidate>& candidates) {
    for (; node != nullptr; node = node->next) {
        if (!IsElement(node) || HoldsNoChapters(node)) {
            continue;
        }
        std::string href = LinkAddress(node);
        if (!href.empty()) {
            std::string title = CollapsedText(TextContent(node));
            if (!IsPageSelectorText(title)) {
                candidates.push_back({node, {std::move(href), std::move(title)}});
            }
            continue;
        }
        CollectCandidates(node->children, candidates);
    }
}

// How many candidates each element holds, itself included.
using LinkCounts = std::unordered_map<const xmlNode*, int>;

LinkCounts CountLinks(const std::vector<Candidate>& candidates) {
    LinkCounts counts;
    for (const Candidate& candidate : candidates) {
        for (const xmlNode* node = candidate.element; IsElement(node); node = node->parent) {
            ++counts[node];
        }
    }
    return counts;
}

bool IsListElement(const xmlNode* element) {
    return IsElementNamed(element, "ul") || IsElementNamed(element, "ol") ||
           IsElementNamed(element, "dl") || IsElementNamed(element, "tbody") ||
           IsElementNamed(element, "table");
}

// The row of a link: the largest ancestor (or the link itself) that holds no other link, below
// any list element, so that a volume of one chapter keeps the rows of its list.
const xmlNode* RowOf(const xmlNode* link, const LinkCounts& counts) {
    const xmlNode* row = link;
    while (IsElement(row->parent) && counts.at(row->parent) == 1 && !IsListElement(row->parent)) {
        row = row->parent;
    }
    return row;
}

// Hidden rows inside a visible list are decoys; a list whose whole container is hidden is a tab
// that a script shows, so only the link and its row are asked.
bool RowHidden(const xmlNode* link, const xmlNode* row, const StyleHidingRules& rules) {
    for (const xmlNode* node = link;; node = node->parent) {
        if (IsHiddenByAttributes(node) || (!rules.empty() && rules.hides(node))) {
            return true;
        }
        if (node == row) {
            return false;
        }
    }
}

// Rows of one name, with addresses of one shape, in containers that look alike (a catalog split
// into volumes writes each volume's list the same way).
using RunKey = std::tuple<std::string, std::string, std::string, std::string>;

RunKey KeyOf(const xmlNode* row, const std::string& href) {
    const xmlNode* container = row->parent;
    return {reinterpret_cast<const char*>(row->name), AddressShape(href),
            reinterpret_cast<const char*>(container->name), AttributeValue(container, "class")};
}

// The digit runs of an address's last part, as numbers, in order.
std::vector<unsigned long long> OrderNumbers(std::string_view href) {
    std::vector<unsigned long long> numbers;
    const std::size_t slash = href.rfind('/');
    href.remove_prefix(slash == std::string_view::npos ? 0 : slash + 1);
    unsigned long long number = 0;
    bool inNumber = false;
    for (const char c : href) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            number = number * 10 + static_cast<unsigned long long>(c - '0');
            inNumber = true;
        } else if (inNumber) {
            numbers.push_back(number);
            number = 0;
            inNumber = false;
        }
    }
    if (inNumber) {
        numbers.push_back(number);
    }
    return numbers;
}

std::string MaskedLastPart(std::string_view href) {
    const std::size_t slash = href.rfind('/');
    return MaskedAddress(href.substr(slash == std::string_view::npos ? 0 : slash + 1));
}

// A book's chapters follow one another: where the addresses carry comparable numbers, most steps
// go one way. Lists of other books (hot searches, recommendations) jump back and forth.
bool InReadingOrder(const std::vector<PageLink>& run) {
    const std::string masked = MaskedLastPart(run.front().href);
    std::size_t rising = 0;
    std::size_t falling = 0;
    for (std::size_t k = 1; k < run.size(); ++k) {
        if (MaskedLastPart(run[k].href) != masked) {
            return true;
        }
        const auto before = OrderNumbers(run[k - 1].href);
        const auto after = OrderNumbers(run[k].href);
        rising += before < after ? 1 : 0;
        falling += after < before ? 1 : 0;
    }
    const std::size_t steps = run.size() - 1;
    return std::max(rising, falling) * kOrderedShare.denominator >= steps * kOrderedShare.numerator;
}

double RunScore(const std::vector<PageLink>& run) {
    return static_cast<double>(run.size()) * (InReadingOrder(run) ? 1.0 : kUnorderedWeight);
}

std::vector<PageLink> LatestLinks(std::vector<PageLink> run) {
    std::unordered_set<std::string> later;
    std::vector<PageLink> kept;
    for (auto link = run.rbegin(); link != run.rend(); ++link) {
        if (later.insert(link->href).second) {
            kept.push_back(std::move(*link));
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

} // namespace

std::vector<PageLink> ChapterLinkRun(const xmlNode* root) {
    std::vector<Candidate> candidates;
    CollectCandidates(root, candidates);
    const LinkCounts counts = CountLinks(candidates);
    const StyleHidingRules rules(root);
    std::map<RunKey, std::size_t> runIndexes;
    std::vector<std::vector<PageLink>> runs; // in the document order of their first links
    for (Candidate& candidate : candidates) {
        const xmlNode* row = RowOf(candidate.element, counts);
        if (RowHidden(candidate.element, row, rules) || !IsElement(row->parent)) {
            continue;
        }
        RunKey key = KeyOf(row, candidate.link.href);
        const auto [index, added] = runIndexes.try_emplace(std::move(key), runs.size());
        if (added) {
            runs.emplace_back();
        }
        runs[index->second].push_back(std::move(candidate.link));
    }
    const std::vector<PageLink>* best = nullptr;
    double bestScore = 0;
    for (const std::vector<PageLink>& run : runs) {
        const double score = RunScore(run);
        if (best == nullptr || score > bestScore) {
            best = &run;
            bestScore = score;
        }
    }
    return best == nullptr ? std::vector<PageLink>() : LatestLinks(*best);
}

} // namespace quill
