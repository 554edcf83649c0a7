#pragma once

#include <string>

namespace quill::testing {

// "scheme://host[:port]" of an absolute address; empty for anything else.
std::string OriginOf(const std::string& address);
// The path and query of an absolute address; "/" when it names none.
std::string PathOf(const std::string& address);
// `href` read against the page address `base` as a browser reads it: an address with a scheme
// stays, "//host/x" takes the base's scheme, "/x" the base's origin, and "x" the base's folder.
std::string ResolveAgainst(const std::string& base, const std::string& href);
// The address without its query and fragment, and with a file name's extension and a
// "_<digits>" page suffix dropped: "/b/123_2.html" and "/b/123.html" share the stem "/b/123".
std::string AddressStem(const std::string& address);

} // namespace quill::testing
