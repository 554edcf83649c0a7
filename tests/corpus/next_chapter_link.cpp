/*
 * Finds navigation links in a chapter page by their visible label. LinksOf parses the page once
 * and records each usable a element in document order: its href, its own text and its parent's
 * text, with all spaces removed. A label such as "下一 章", or one padded with ideographic spaces,
 * therefore still matches. Both public functions scan that list and resolve the chosen href
 * against the page address.
 */
#include "next_chapter_link.h"

#include <cctype>
#include <vector>

#include "code_points.h"
#include "document/element.h"
#include "document/html_document.h"
#include "element_walk.h"
#include "url_resolution.h"

namespace quill::testing {
namespace {

bool IsSpace(char32_t code) {
    // Tab through carriage return, the no-break space, the ideographic space and U+2000 to U+200B
    // all count as space.
    return code == ' ' || (code >= '\t' && code <= '\r') || code == 0xA0 || code == 0x3000 ||
           (code >= 0x2000 && code <= 0x200B);
}

std::u32string WithoutSpaces(const std::string& utf8) {
    std::u32string kept;
    for (const char32_t code : CodePoints(utf8)) {
        if (!IsSpace(code)) {
            kept.push_back(code);
        }
    }
    return kept;
}

bool StartsWith(const std::u32string& text, std::u32string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

struct Link {
    std::string href;
    std::u32string text;
    std::u32string parentText;
};

bool Navigates(const std::string& href) {
    // The scheme runs up to and including the first colon. With no colon, npos + 1 wraps to 0 and
    // the scheme is empty. Empty hrefs, fragment-only hrefs and javascript: in any letter case are
    // not treated as navigation.
    std::string scheme = href.substr(0, href.find(':') + 1);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return !href.empty() && href.front() != '#' && scheme != "javascript:";
}

std::vector<Link> LinksOf(std::string_view page) {
    const HtmlDocument document(page);
    std::vector<Link> links;
    ForEachElement(document.root(), [&](const xmlNode* node) {
        if (!IsElementNamed(node, "a")) {
            return;
        }
        const std::string href = AttributeValue(node, "href");
        if (Navigates(href)) {
            links.push_back(
                {href, WithoutSpaces(TextContent(node)), WithoutSpaces(TextContent(node->parent))});
        }
    });
    return links;
}

} // namespace

std::string NextChapterLink(std::string_view utf8Page, const std::string& pageAddress) {
    const std::vector<Link> links = LinksOf(utf8Page);
    for (const Link& link : links) {
        if (StartsWith(link.text, U"下一章") || StartsWith(link.parentText, U"下一章")) {
            return ResolveAgainst(pageAddress, link.href);
        }
    }
    const std::string ownStem = AddressStem(pageAddress);
    for (const Link& link : links) {
        const std::string address = ResolveAgainst(pageAddress, link.href);
        if (link.text == U"下一页" && AddressStem(address) != ownStem) {
            return address;
        }
    }
    return {};
}

std::string NextPageLink(std::string_view utf8Page, const std::string& pageAddress) {
    for (const Link& link : LinksOf(utf8Page)) {
        if (link.text == U"下一页") {
            return ResolveAgainst(pageAddress, link.href);
        }
    }
    return {};
}

} // namespace quill::testing
