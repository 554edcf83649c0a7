#pragma once

#include "compiled_patterns.h"
#include "fixed_pattern.h"

namespace quill {

// What a FixedPattern holds, seen only inside the regex library.
struct FixedPattern::Code {
    regex_detail::SharedCode code;
};

} // namespace quill
