#pragma once

#include "command_line.h"

namespace quill::cli {

// `chapter URL`: the chapter's text on stdout, as the window's viewer shows it.
ExitStatus RunChapter(const CommandLine& line);

} // namespace quill::cli
