/*
 * Replaces every match of a regex in a subject with an expanded template, for the ReplaceAll
 * declared in replacement.h. ParseReplacement splits the template once into pieces, literal runs
 * and group references, checked against the match list's group count. WalkMatches then hands
 * ReplaceAll the stretches to keep and the index of each match to replace. AppendExpansion writes
 * that match's pieces, and a group that took no part adds nothing.
 */
#include "replacement.h"

#include <vector>

namespace quill::regex_detail {
namespace {

// One piece of a parsed replacement: literal text, or a group reference when `group` > 0.
struct Piece {
    std::string literal;
    int group = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length (1 or 2) of the group reference after the "$" at `dollar`, 0 when there is none.
int GroupReferenceLength(const std::string& text, std::size_t dollar, int groupCount, int& group) {
    const std::size_t at = dollar + 1;
    if (at >= text.size() || !IsDigit(text[at])) {
        return 0;
    }
    const int first = text[at] - '0';
    // The two-digit reading is tried first and only kept if it names a group. With 12 groups,
    // "$12" is group 12; with 3 groups it is group 1 followed by a literal "2".
    if (at + 1 < text.size() && IsDigit(text[at + 1])) {
        const int both = first * 10 + (text[at + 1] - '0');
        if (both >= 1 && both <= groupCount) {
            group = both;
            return 2;
        }
    }
    // A leading "0" never names a group, so "$0" and "$05" yield a literal "$" and the digits
    // after it.
    if (first >= 1 && first <= groupCount) {
        group = first;
        return 1;
    }
    return 0;
}

std::vector<Piece> ParseReplacement(const std::string& replacement, int groupCount) {
    // The vector starts with one empty literal, so pieces.back() always exists. Each group piece
    // is followed by a fresh empty literal, so empty literals are expected in the result.
    std::vector<Piece> pieces(1);
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        int group = 0;
        if (replacement[i] != '$') {
            pieces.back().literal += replacement[i];
        } else if (i + 1 < replacement.size() && replacement[i + 1] == '$') {
            pieces.back().literal += '$';
            ++i;
        } else if (const int length = GroupReferenceLength(replacement, i, groupCount, group)) {
            pieces.push_back({{}, group});
            pieces.push_back({});
            // `i` stays on the last digit, and the loop's ++i moves past it.
            i += length;
        } else {
            pieces.back().literal += '$';
        }
    }
    return pieces;
}

void AppendSpan(std::string& out, std::string_view subject, const Span& span) {
    if (span.present) {
        out.append(subject.substr(span.begin, span.end - span.begin));
    }
}

void AppendExpansion(std::string& out, const std::vector<Piece>& pieces, std::string_view subject,
                     const MatchList& matches, int match) {
    for (const Piece& piece : pieces) {
        if (piece.group > 0) {
            // A group absent from this match appends nothing, through AppendSpan.
            AppendSpan(out, subject, matches.At(match, piece.group));
        } else {
            out += piece.literal;
        }
    }
}

} // namespace

std::string ReplaceAll(std::string_view subject, const MatchList& matches,
                       const std::string& replacement) {
    // The template is parsed once for all matches, not once per match.
    const std::vector<Piece> pieces = ParseReplacement(replacement, matches.GroupCount());
    std::string out;
    out.reserve(subject.size());
    WalkMatches(
        subject, matches, [&out](std::string_view piece) { out.append(piece); },
        [&](int match) { AppendExpansion(out, pieces, subject, matches, match); });
    return out;
}

} // namespace quill::regex_detail
