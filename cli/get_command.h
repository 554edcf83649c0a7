#pragma once

#include "command_line.h"

namespace quill::cli {

// `get URL ...`: downloads the ticked chapters and writes the book, as the window's "下载" does.
ExitStatus RunGet(const CommandLine& line);

} // namespace quill::cli
