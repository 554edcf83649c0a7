#pragma once

namespace quill::testing {

// A port on 127.0.0.1 on which nothing listens: one the system chose for a socket that was closed
// again at once. 0 when no socket could be bound.
int FreePort();

} // namespace quill::testing
