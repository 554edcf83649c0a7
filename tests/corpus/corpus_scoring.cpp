/*
 * Scores extracted chapters and link lists against gold copies by what the two share. Chapter text
 * is cut down to its Han code points and compared by longest common subsequence. Link lists are
 * first turned into numbers, one per distinct link, so the same LCS routine and a multiset count
 * can compare them. LcsLength keeps one bit per position of its first sequence, packed into 64-bit
 * words, and makes one pass over those words per symbol of the second.
 */
#include "corpus_scoring.h"

#include <map>
#include <unordered_map>

#include "code_points.h"

namespace quill::testing {
namespace {

constexpr std::size_t kWordBits = 64;

using Bits = std::vector<std::uint64_t>;

// For each symbol of `a`, the positions where `a` holds it, one bit each.
std::unordered_map<std::uint32_t, Bits> PositionMasks(const std::vector<std::uint32_t>& a,
                                                      std::size_t words) {
    std::unordered_map<std::uint32_t, Bits> masks;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // try_emplace builds a zeroed mask of `words` words only the first time a symbol appears;
        // later occurrences of that symbol just set their own bit.
        Bits& mask = masks.try_emplace(a[i], words, 0).first->second;
        mask[i / kWordBits] |= std::uint64_t{1} << (i % kWordBits);
    }
    return masks;
}

// One step of the bit-parallel recurrence: V = (V + (V & M)) | (V & ~M), over many words.
void Advance(Bits& v, const Bits& mask) {
    std::uint64_t carry = 0;
    for (std::size_t w = 0; w < v.size(); ++w) {
        const std::uint64_t u = v[w] & mask[w];
        const std::uint64_t partial = v[w] + u;
        const std::uint64_t sum = partial + carry;
        // The addition runs across the words as one wide number. A carry leaves a word when adding
        // u wraps around or when adding the incoming carry wraps around, and it enters the next
        // word; the carry out of the last word is dropped.
        carry = (partial < u || sum < partial) ? 1 : 0;
        v[w] = sum | (v[w] & ~mask[w]);
    }
}

std::vector<std::uint32_t> HanOf(std::string_view utf8) {
    std::vector<std::uint32_t> han;
    for (const char32_t code : CodePoints(utf8)) {
        if (IsHan(code)) {
            han.push_back(static_cast<std::uint32_t>(code));
        }
    }
    return han;
}

// Both lists as symbols, one number per distinct link.
std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>
Numbered(const std::vector<std::string>& gold, const std::vector<std::string>& found) {
    std::map<std::string, std::uint32_t> numbers;
    const auto number = [&](const std::vector<std::string>& links) {
        std::vector<std::uint32_t> symbols;
        for (const std::string& link : links) {
            // Both lists share one map, so a link gets the same number in each. numbers.size() is
            // read before the insertion, so new links are numbered 0, 1, 2 in the order they are
            // first seen.
            symbols.push_back(numbers.try_emplace(link, numbers.size()).first->second);
        }
        return symbols;
    };
    auto numberedGold = number(gold);
    return {std::move(numberedGold), number(found)};
}

// Size of the multiset intersection: each symbol of `b` uses up one remaining occurrence in `a`,
// so a = [1, 1, 2] and b = [1, 3, 1, 1] share 2.
std::size_t SharedCount(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::unordered_map<std::uint32_t, std::size_t> left;
    for (const std::uint32_t symbol : a) {
        ++left[symbol];
    }
    std::size_t shared = 0;
    for (const std::uint32_t symbol : b) {
        auto found = left.find(symbol);
        if (found != left.end() && found->second > 0) {
            --found->second;
            ++shared;
        }
    }
    return shared;
}

} // namespace

std::size_t LcsLength(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    const std::size_t words = (a.size() + kWordBits - 1) / kWordBits;
    const auto masks = PositionMasks(a, words);
    // All ones means no position of `a` is matched yet; an empty `a` gives zero words and length
    // 0. For a = "ab" and b = "ba", 'b' clears bit 1, then 'a' clears bit 0 and sets bit 1 again,
    // so the length is 1.
    Bits v(words, ~std::uint64_t{0});
    for (const std::uint32_t symbol : b) {
        const auto mask = masks.find(symbol);
        if (mask != masks.end()) {
            Advance(v, mask->second);
        }
    }
    // Each zero among the first a.size() bits is one matched position of `a`.
    std::size_t length = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        length += (v[i / kWordBits] >> (i % kWordBits) & 1) == 0 ? 1 : 0;
    }
    return length;
}

double Ratio(std::size_t part, std::size_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

TextScore ScoreChapterText(std::string_view goldUtf8, std::string_view foundUtf8) {
    const std::vector<std::uint32_t> gold = HanOf(goldUtf8);
    const std::vector<std::uint32_t> found = HanOf(foundUtf8);
    const std::size_t common = LcsLength(gold, found);
    return {Ratio(common, gold.size()), Ratio(common, found.size())};
}

LinkScore ScoreLinks(const std::vector<std::string>& gold, const std::vector<std::string>& found) {
    const auto [goldSymbols, foundSymbols] = Numbered(gold, found);
    const std::size_t shared = SharedCount(goldSymbols, foundSymbols);
    // LCS equal to the shared count means every shared link can be matched in gold order. Gold /1
    // /2 /3 against found /1 /3 /2 shares 3 but has an LCS of 2, so the order is not kept.
    const bool orderKept = shared > 0 && LcsLength(goldSymbols, foundSymbols) == shared;
    return {Ratio(shared, gold.size()), Ratio(shared, found.size()), orderKept};
}

} // namespace quill::testing
