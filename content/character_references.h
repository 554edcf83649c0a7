#pragma once

#include "core/text.h"

namespace quill {

// Numeric character references (&#NNNN; &#xHHHH;) of characters beyond ASCII, decoded. An
// ASCII one stays: decoded, "&#60;" would make markup of text.
Text DecodeNonAsciiReferences(Text text);

// Every numeric character reference and the common named ones, decoded.
Text DecodeCharacterReferences(Text text);

// Both decode into code page 936: a character it cannot hold becomes "?", a no-break space a
// plain space. A reference that names no character stays as written.

} // namespace quill
