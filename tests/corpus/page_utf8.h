#pragma once

#include <string>

#include "core/text.h"

namespace quill::testing {

// A saved page's bytes as UTF-8: kept when they are UTF-8 already, else read as code page 936,
// the encoding of every other page in the set.
std::string PageAsUtf8(const Text& bytes);

} // namespace quill::testing
