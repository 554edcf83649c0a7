#pragma once

#include "command_line_controls.h"
#include "download/download.h"

namespace quill::cli {

// Presses "下载" and plays the window's timer until the batch is over, with its progress on
// stderr. A first SIGINT or SIGTERM before the merge stops the batch: the rows in flight finish
// and stay stored, and no book is written. A second one ends the program at once, unless the
// merge is writing the book. False when the batch was stopped.
bool RunBatch(DownloadContext& context, const CommandLineControls& controls);

} // namespace quill::cli
