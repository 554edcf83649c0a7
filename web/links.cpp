#include "links.h"

#include "core/text_rules.h"

namespace quill {
namespace {

// A link already holds its own address when it names "http" anywhere, or starts with an
// http or https scheme in any letter case (schemes are case-insensitive; "HTTP://G/x" must not
// become "http:HTTP://G/x").
bool IsAbsolute(const Text& link) {
    if (ContainsText(link, "http")) {
        return true;
    }
    return FindTextIgnoreCase(link, "http://") == 1 || FindTextIgnoreCase(link, "https://") == 1;
}

// 1-based position of the last occurrence of `needle`, or -1.
int FindLast(const Text& text, const Text& needle) {
    int last = -1;
    for (int at = FindText(text, needle); at != -1; at = FindText(text, needle, at + 1)) {
        last = at;
    }
    return last;
}

// A bare file name, against the table-of-contents address: appended to a directory address,
// put in place of the file name of an address that ends in one.
Text ResolveFileName(const Text& link, const Text& siteRoot, const Text& address) {
    if (!ContainsText(ReplaceText(address, siteRoot, ""), ".")) {
        return address + link;
    }
    const int slash = FindLast(address, "/");
    return (slash == -1 ? Text{} : address.substr(0, slash)) + link;
}

// A path, absolute or not, against the site root: every run of slashes is folded, then the
// scheme's "//" put back.
Text ResolvePath(const Text& link, const Text& siteRoot) {
    Text joined = ReplaceText(siteRoot + "/" + link, "///", "/");
    joined = ReplaceText(joined, "//", "/");
    return ReplaceText(joined, ":/", "://");
}

// A scheme-relative link takes the site root's scheme.
Text ResolveSchemeRelative(const Text& link, const Text& siteRoot) {
    const int slashes = FindText(siteRoot, "//");
    return (slashes == -1 ? Text{} : siteRoot.substr(0, slashes - 1)) + link;
}

} // namespace

Text ResolveLink(const Text& link, const Text& siteRoot, const Text& address) {
    if (IsAbsolute(link)) {
        return link;
    }
    if (!ContainsText(link, "/")) {
        return ResolveFileName(link, siteRoot, address);
    }
    if (!ContainsText(link, "//")) {
        return ResolvePath(link, siteRoot);
    }
    return ResolveSchemeRelative(link, siteRoot);
}

} // namespace quill
