#pragma once

#include <optional>

#include "core/text.h"

namespace quill {

// One stored chapter file. A header line gives the body's length and hash, then come the
// addresses of the book's list and of the chapter, each on a line, then the text itself. A file
// cut short, altered, or written for another chapter or book reads as nothing.
Text EncodeStoredChapter(const Text& listAddress, const Text& chapterAddress, const Text& text);
std::optional<Text> DecodeStoredChapter(const Text& bytes, const Text& listAddress,
                                        const Text& chapterAddress);

} // namespace quill
