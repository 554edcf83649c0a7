#pragma once

#include "command_line.h"

namespace quill::cli {

// `toc URL [--json]`: the list on stdout. 1 when a later page of the table of contents could not
// be read and the list is incomplete.
ExitStatus RunToc(const CommandLine& line);

} // namespace quill::cli
