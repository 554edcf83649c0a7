#pragma once

#include <string>
#include <string_view>

#include "match_list.h"

namespace quill::regex_detail {

// Calls `kept` with each stretch of `subject` before, between and after the matches, and
// `replaced` with the index of each match between them, in order; a match that took no part or
// that overlaps the one before is passed over.
template <typename Kept, typename Replaced>
void WalkMatches(std::string_view subject, const MatchList& matches, Kept kept, Replaced replaced) {
    std::size_t done = 0;
    for (int match = 0; match < matches.Count(); ++match) {
        const Span span = matches.At(match, 0);
        if (!span.present || span.begin < done) {
            continue;
        }
        kept(subject.substr(done, span.begin - done));
        replaced(match);
        done = span.end;
    }
    kept(subject.substr(done));
}

// `subject` with every match replaced by `replacement`, all UTF-8. In the replacement "$$" is a
// dollar sign and "$n" or "$nn" the text of group n (the longest number that names a group);
// any other "$" stands for itself.
std::string ReplaceAll(std::string_view subject, const MatchList& matches,
                       const std::string& replacement);

} // namespace quill::regex_detail
