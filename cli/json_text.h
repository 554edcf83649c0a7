#pragma once

#include <string>

namespace quill::cli {

// `utf8` as a JSON string literal, quotes included.
std::string JsonString(const std::string& utf8);

} // namespace quill::cli
