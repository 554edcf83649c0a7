#pragma once

#include "core/text.h"

namespace quill {

// The absolute address of a link found on a page, against the site root and `address`, the
// address box's text; a link that already holds "http" comes back as it is.
Text ResolveLink(const Text& link, const Text& siteRoot, const Text& address);

} // namespace quill
