#pragma once

#include <string>

#include "core/shared_state.h"

namespace quill {

// The book's file name, UTF-8 for the file system: BookTitle + ".txt". A "/" in the title
// becomes "_", so a title taken from a web page can never name a file outside the output
// directory; a title too long for one file name is cut at a character boundary; a book without
// a title is named after the address its list was read from, so that it is visible and two
// untitled books from different addresses never overwrite each other.
std::string BookFileName(const SharedState& state);
// The same name without its extension, at most `longest` bytes long.
std::string BookName(const SharedState& state, std::size_t longest);

// The longest name, in bytes, that the usual Linux file systems take.
inline constexpr std::size_t kLongestFileName = 255;

} // namespace quill
