/*
 * Keeps the UTF-8 pattern as code page 936 text for display, and compiles it once per process for
 * searches.
 */
#include "fixed_pattern.h"

#include <string>

#include "core/codepage.h"
#include "fixed_pattern_code.h"
#include "pattern_search.h"

namespace quill {

// Compiled without a time budget, so without an offset limit, which matches the unbudgeted search
// RegexObject runs with it; `global` has no effect on compiling.
FixedPattern::FixedPattern(std::string_view utf8, bool caseSensitive, bool multiline)
    : m_text(ConvertUtf8ToGbk(utf8)),
      m_code(std::make_unique<const Code>(Code{regex_detail::CompiledPattern(
          std::string(utf8),
          regex_detail::CompileOptions({caseSensitive, multiline, true, std::nullopt}))})) {}

FixedPattern::~FixedPattern() = default;

} // namespace quill
