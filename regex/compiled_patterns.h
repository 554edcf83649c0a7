#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pcre2_handles.h"

namespace quill::regex_detail {

// A compiled pattern that any number of searches on any thread may use at once: matching never
// changes it.
using SharedCode = std::shared_ptr<const pcre2_code>;

// `pattern` (UTF-8, in the VBScript/JScript dialect) translated for PCRE2 and compiled with
// `options`, JIT-compiled too where the machine allows. Each
// pattern is compiled once per process, not once per search: compiling, and above all making
// and freeing JIT code, costs far more than most searches. Null when the engine rejects it.
SharedCode CompiledPattern(const std::string& pattern, std::uint32_t options);

} // namespace quill::regex_detail
