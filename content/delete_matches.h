#pragma once

#include <chrono>
#include <optional>

#include "core/text.h"
#include "regex/fixed_pattern.h"
#include "regex/subject.h"

namespace quill {

// The time budget for a pattern a user wrote, such as a filter rule, over one text: a search
// still running after this long is backtracking without end.
inline constexpr std::chrono::seconds kUserPatternTimeBudget{1};

// `text` with every match of `pattern` deleted. A pattern the engine rejects, a search that
// hits the match limit, or one that runs longer than `timeBudget` leaves the text as it was:
// losing a whole chapter to one bad pattern is worse than keeping what the pattern meant to
// remove. The text stays converted for the next step.
Subject DeleteMatches(const Text& pattern, const Subject& text,
                      std::optional<std::chrono::milliseconds> timeBudget = std::nullopt);
Subject DeleteMatches(const FixedPattern& pattern, const Subject& text);

} // namespace quill
