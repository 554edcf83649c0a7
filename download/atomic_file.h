#pragma once

#include <filesystem>

#include "core/text.h"

namespace quill {

// Writes `bytes` to a new file beside `path`, flushes it to the disk, then renames it over
// `path`: whoever reads `path`, even after a crash, finds the old file whole or the new one
// whole. True only when the new file is in place.
bool ReplaceFileAtomically(const std::filesystem::path& path, const Text& bytes);

} // namespace quill
