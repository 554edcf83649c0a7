#pragma once

#include <string>
#include <string_view>

namespace quill::testing {

// The address a saved page gives for itself, the first found of: a browser's "saved from url"
// mark, the og:url meta, the canonical link, the mobile-agent meta's url. Empty when it gives
// none.
std::string OwnAddress(std::string_view utf8Page);

} // namespace quill::testing
