#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compiled_patterns.h"
#include "match_list.h"

namespace quill::regex_detail {

struct SearchOptions {
    bool caseSensitive = false;
    bool multiline = true;
    bool global = true;
    // The most time the whole search may take; without one it runs until the engine's limits.
    std::optional<std::chrono::milliseconds> timeBudget;
};

// The compile options of a pattern searched with `options`.
std::uint32_t CompileOptions(const SearchOptions& options);

// Every match of `pattern` (written in the VBScript/JScript dialect) in `subject` (both UTF-8),
// left to right and without overlap; an empty match moves the next search on by one character.
// Nothing when the pattern is rejected, a search runs into the engine's limits or the time
// budget runs out.
std::optional<MatchList> FindAllMatches(const std::string& pattern, std::string_view subject,
                                        const SearchOptions& options);
// The same with a pattern already compiled with CompileOptions (options).
std::optional<MatchList> FindAllMatches(SharedCode code, std::string_view subject,
                                        const SearchOptions& options);

} // namespace quill::regex_detail
