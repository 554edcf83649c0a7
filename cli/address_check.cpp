/*
 * Checks an address's shape before any fetch: a scheme before "://", http or https in any letter
 * case, and something after the separator. The first check that fails gives the message.
 */
#include "address_check.h"

#include <algorithm>
#include <cctype>

namespace quill::cli {
namespace {

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string AddressProblem(const std::string& url) {
    const std::size_t schemeEnd = url.find("://");
    // A position of zero means "://" with nothing before it, such as "://host".
    if (schemeEnd == std::string::npos || schemeEnd == 0) {
        return url + ": no scheme; give the whole address, such as http://" + url;
    }
    const std::string scheme = LowerCase(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") {
        return url + ": unknown scheme \"" + scheme + "\"; only http and https are read";
    }
    // Only an address that ends right at "://" has no host here; anything after it passes.
    if (url.size() == schemeEnd + 3) {
        return url + ": no host";
    }
    return {};
}

} // namespace quill::cli
