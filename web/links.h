#pragma once

#include "core/controls.h"
#include "core/text.h"

namespace quill {

// The absolute address of a link found on a page, against the site root and the address box's
// current text. Rewrites `link` with the result unless it already holds "http".
Text ResolveLink(Text& link, const Text& siteRoot, const Controls& controls);

} // namespace quill
