/*
 * Deletes every match of a pattern from a converted text through one RegexObject, falling back to
 * the input when the search fails.
 */
#include "content/delete_matches.h"

#include "regex/regex_object.h"

namespace quill {
namespace {

// `searched` is what Create returned; false means no usable result, so the input is passed on.
Subject KeptOrAsItWas(const RegexObject& regex, bool searched, const Subject& text) {
    return searched ? regex.KeptSubject() : text;
}

} // namespace

Subject DeleteMatches(const Text& pattern, const Subject& text,
                      std::optional<std::chrono::milliseconds> timeBudget) {
    RegexObject regex;
    if (timeBudget) {
        regex.SetTimeBudget(*timeBudget);
    }
    return KeptOrAsItWas(regex, regex.Create(pattern, text), text);
}

Subject DeleteMatches(const FixedPattern& pattern, const Subject& text) {
    RegexObject regex;
    return KeptOrAsItWas(regex, regex.Create(pattern, text), text);
}

} // namespace quill
