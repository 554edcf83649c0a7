#pragma once

#include <filesystem>
#include <optional>

#include "core/text.h"

namespace quill::cli {

// The rules of a filter file (UTF-8, one rule a line, LF or CR LF) as the window's filter box
// holds them: code page 936, lines joined by CR LF. Nothing when the file cannot be read.
std::optional<Text> ReadFilterFile(const std::filesystem::path& path);

} // namespace quill::cli
