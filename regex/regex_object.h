#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "core/text.h"
#include "fixed_pattern.h"
#include "subject.h"

namespace quill {

// One pattern, the text it ran over and all of its matches. Texts go in and come out in code
// page 936; the engine underneath sees Unicode. Local to one operation on one thread.
class RegexObject final {
  public:
    RegexObject();
    ~RegexObject();
    RegexObject(const RegexObject&) = delete;
    RegexObject& operator=(const RegexObject&) = delete;

    // Compiles `pattern`, written in the VBScript/JScript dialect, and collects its matches in
    // `subject`. False when the pattern is rejected or the search cannot complete; the object
    // then answers as empty.
    bool Create(const Text& pattern, const Text& subject, bool caseSensitive = false,
                bool multiline = true, bool global = true, bool expandQuotes = false);
    // The same over a subject converted already, which the object shares rather than copies.
    bool Create(const Text& pattern, const Subject& subject, bool caseSensitive = false,
                bool multiline = true, bool global = true);
    // The same with one of the program's own patterns; the time budget does not apply.
    bool Create(const FixedPattern& pattern, const Subject& subject, bool global = true);
    // Later searches are given up, and fail, once they have run for `budget` in all, and allow
    // each start position a tenth of the usual steps: for patterns users write, which may
    // backtrack for minutes. Without this a search has no time limit.
    void SetTimeBudget(std::chrono::milliseconds budget);
    int MatchCount() const;
    // Group `groupIndex` of match `matchIndex`, both 1-based; empty when out of range or when
    // the group took no part in the match.
    Text SubMatchText(int matchIndex, int groupIndex) const;
    // The same group as a part of the subject, unconverted.
    Subject SubMatchSubject(int matchIndex, int groupIndex) const;
    // The subject with every match replaced; the empty text after a failed Create.
    Text ReplaceMatches(const Text& replacement = {}) const;
    // The subject without its matches, unconverted; empty after a failed Create.
    Subject KeptSubject() const;
    Text MatchText(int matchIndex) const;
    int SubMatchCount() const;
    Text PatternText() const;

  private:
    struct State;

    std::unique_ptr<State> m_state;
    std::optional<std::chrono::milliseconds> m_timeBudget;
};

} // namespace quill
