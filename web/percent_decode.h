#pragma once

#include "core/text.h"

namespace quill {

// Undoes %XX escapes byte by byte; with `toGbk` the result is read as UTF-8 and converted.
Text PercentDecode(const Text& text, bool toGbk);

} // namespace quill
