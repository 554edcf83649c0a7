#pragma once

#include <cstdint>
#include <string>

#include "pcre2_handles.h"

namespace quill::regex_detail {

// Compile options that give PCRE2 the dialect's reading where an option can: \u and \x take
// exactly four and two hex digits or stand for the letter, "[]" matches nothing and "[^]" any
// character, a back-reference to a group that took no part matches the empty text, and "$"
// without multiline matches at the very end only.
inline constexpr std::uint32_t kDialectOptions =
    PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY;

// `pattern`, written for the VBScript/JScript engine (ECMAScript 3 with its usual extensions),
// rewritten where PCRE2 would reject it or read it otherwise. Compiled with kDialectOptions, the
// result matches what the dialect matches; syntax of PCRE2's own passes through as it is.
std::string TranslateDialect(const std::string& pattern);

} // namespace quill::regex_detail
