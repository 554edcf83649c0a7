#pragma once

#include "core/text.h"

namespace quill {

// The host of an address, lower-cased, with or without its port.
Text UrlHost(const Text& url, bool keepPort);
// The port an address names, else that of its scheme.
int UrlPort(const Text& url);
// The path and query of an address; "/" when it has none.
Text UrlPath(const Text& url);

} // namespace quill
