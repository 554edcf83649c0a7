#pragma once

namespace quill::cli {

// From now on SIGINT and SIGTERM are counted rather than ending the program, so that a batch can
// be ended cleanly.
void CountInterruptions();
int InterruptionCount();
// Ends the program as the last signal counted would have, so that the shell sees it.
[[noreturn]] void EndAsInterrupted();

} // namespace quill::cli
