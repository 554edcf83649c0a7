/*
 * Handles page addresses as plain strings. An address counts as absolute only when letters are
 * followed by "://". Origin, path, resolution and stem are all cut out of that form by searching
 * for '/', '?' and '#'.
 */
#include "url_resolution.h"

#include <algorithm>
#include <cctype>

namespace quill::testing {
namespace {

std::size_t AuthorityEnd(const std::string& address, std::size_t schemeEnd) {
    const std::size_t end = address.find_first_of("/?#", schemeEnd + 3);
    return end == std::string::npos ? address.size() : end;
}

bool HasScheme(const std::string& href) {
    const std::size_t colon = href.find("://");
    return colon != std::string::npos && colon > 0 &&
           std::all_of(href.begin(), href.begin() + static_cast<long>(colon),
                       [](unsigned char c) { return std::isalpha(c) != 0; });
}

std::string WithoutQuery(const std::string& address) {
    return address.substr(0, address.find_first_of("?#"));
}

} // namespace

std::string OriginOf(const std::string& address) {
    if (!HasScheme(address)) {
        return {};
    }
    return address.substr(0, AuthorityEnd(address, address.find("://")));
}

std::string PathOf(const std::string& address) {
    const std::string origin = OriginOf(address);
    const std::string rest = address.substr(origin.size());
    if (rest.empty() || rest.front() != '/') {
        return "/" + rest;
    }
    return rest;
}

std::string ResolveAgainst(const std::string& base, const std::string& href) {
    if (HasScheme(href)) {
        return href;
    }
    if (href.rfind("//", 0) == 0) {
        // Keeps the base's scheme with its colon, as in "https:" + "//cdn/x".
        return base.substr(0, base.find("://") + 1) + href;
    }
    if (href.rfind("/", 0) == 0) {
        return OriginOf(base) + href;
    }
    const std::string folder = WithoutQuery(base);
    return folder.substr(0, folder.rfind('/') + 1) + href;
}

std::string AddressStem(const std::string& address) {
    std::string stem = WithoutQuery(address);
    const std::size_t slash = stem.rfind('/');
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        stem.erase(dot);
    }
    const std::size_t underscore = stem.rfind('_');
    const bool pageSuffix =
        underscore != std::string::npos && underscore + 1 < stem.size() &&
        std::all_of(stem.begin() + static_cast<long>(underscore) + 1, stem.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; });
    if (pageSuffix) {
        stem.erase(underscore);
    }
    return stem;
}

} // namespace quill::testing
