#pragma once

#include "core/controls.h"
#include "core/shared_state.h"

namespace quill {

// What the book holds of list row `row`: the title as the list shows it now, then the chapter
// with its title line, each followed by CR LF. `text` is the chapter after the filter rules.
Text BookPiece(const SharedState& state, const Controls& controls, int row, const Text& text);

} // namespace quill
