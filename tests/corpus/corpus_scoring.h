#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill::testing {

// The length of the longest common subsequence of two symbol sequences.
std::size_t LcsLength(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

// part / whole; 0 when there is no whole, so that an empty answer never passes.
double Ratio(std::size_t part, std::size_t whole);

// How much of a chapter's gold text an extraction kept, and how much of what it kept is gold.
// Only Han characters count, so whitespace, punctuation and markup are out of the comparison;
// the characters match as the longest common subsequence of the two texts.
struct TextScore {
    double recall = 0;
    double precision = 0;
};
TextScore ScoreChapterText(std::string_view goldUtf8, std::string_view foundUtf8);

// How an ordered list of links matches the gold list: recall and precision over the links both
// hold (a link listed twice counts twice), and whether the shared links come in the gold order.
struct LinkScore {
    double recall = 0;
    double precision = 0;
    bool orderKept = false;
};
LinkScore ScoreLinks(const std::vector<std::string>& gold, const std::vector<std::string>& found);

} // namespace quill::testing
