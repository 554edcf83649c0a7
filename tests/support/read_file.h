#pragma once

#include <filesystem>

#include "core/text.h"

namespace quill::testing {

// Every byte of the file, zero bytes included; empty when it cannot be read.
Text ReadFile(const std::filesystem::path& path);

} // namespace quill::testing
