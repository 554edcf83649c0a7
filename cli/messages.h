#pragma once

#include <string>

#include "core/text.h"

namespace quill::cli {

// One line on stderr, "quillarch-cli: " and `utf8`.
void PrintError(const std::string& utf8);
// A message of the download library, in code page 936, as one or more lines on stderr.
void PrintLibraryMessage(const Text& gbk);
// `gbk` on stdout in UTF-8, its CR LF line breaks as LF.
void PrintText(const Text& gbk);

} // namespace quill::cli
