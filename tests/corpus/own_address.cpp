/*
 * Reads the address a saved page records for itself. The saved-from mark is found by a plain text
 * search. The three meta sources come from one walk over the parsed tree, which keeps the first
 * non-empty value of each kind, and OwnAddress then tries all four in a fixed order.
 */
#include "own_address.h"

#include <algorithm>
#include <cctype>

#include "document/element.h"
#include "document/html_document.h"
#include "element_walk.h"

namespace quill::testing {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "saved from url=(0032)https://host/path/ -->": the address after the length in brackets.
std::string SavedFromAddress(std::string_view page) {
    constexpr std::string_view kMark = "saved from url=(";
    const std::size_t mark = page.find(kMark);
    if (mark == std::string_view::npos) {
        return {};
    }
    const std::size_t start = page.find(')', mark);
    if (start == std::string_view::npos) {
        return {};
    }
    // The address ends at the first whitespace or '-' after the bracket, which stops it before
    // "-->"; with neither, it runs to the end of the page. The bracketed length is never read.
    const std::size_t end = page.find_first_of(" \t\r\n-", start + 1);
    return std::string(
        page.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
}

// "format=html5; url=http://host/path/": the part after "url=".
std::string MobileAgentAddress(const std::string& content) {
    // Lowercasing keeps the length, so the offset of "url=" found in the lowercased copy also
    // indexes the original, whose case is kept.
    const std::size_t url = Lower(content).find("url=");
    return url == std::string::npos ? std::string() : Trimmed(content.substr(url + 4));
}

struct MetaAddresses {
    std::string ogUrl;
    std::string canonical;
    std::string mobileAgent;
};

void Keep(std::string& slot, const std::string& address) {
    // A later element fills the slot only while it is still empty, so the first non-empty value in
    // document order wins; a value that is all spaces trims to empty and leaves the slot open.
    if (slot.empty()) {
        slot = Trimmed(address);
    }
}

MetaAddresses FindMetaAddresses(std::string_view page) {
    const HtmlDocument document(page);
    MetaAddresses found;
    ForEachElement(document.root(), [&](const xmlNode* node) {
        if (IsElementNamed(node, "meta")) {
            if (Lower(AttributeValue(node, "property")) == "og:url") {
                Keep(found.ogUrl, AttributeValue(node, "content"));
            }
            // Joining the two attributes lets mobile-agent appear in either http-equiv or name.
            const std::string name = Lower(AttributeValue(node, "http-equiv")) + " " +
                                     Lower(AttributeValue(node, "name"));
            if (name.find("mobile-agent") != std::string::npos) {
                Keep(found.mobileAgent, MobileAgentAddress(AttributeValue(node, "content")));
            }
        } else if (IsElementNamed(node, "link") &&
                   Lower(AttributeValue(node, "rel")) == "canonical") {
            Keep(found.canonical, AttributeValue(node, "href"));
        }
    });
    return found;
}

} // namespace

std::string OwnAddress(std::string_view utf8Page) {
    const MetaAddresses meta = FindMetaAddresses(utf8Page);
    for (const std::string& address :
         {SavedFromAddress(utf8Page), meta.ogUrl, meta.canonical, meta.mobileAgent}) {
        if (!address.empty()) {
            return address;
        }
    }
    return {};
}

} // namespace quill::testing
