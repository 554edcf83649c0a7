/*
 * Wraps libxml2 nodes in small helpers. They check an element's type and name, read attributes and
 * text content into std::string and free the libxml2 copy, find the first element with a given
 * name depth-first, and test whether an element is hidden by attributes.
 */
#include "document/element.h"

#include <algorithm>
#include <cctype>

namespace quill {
namespace {

std::string WithoutSpacesLowered(std::string text) {
    // Removing spaces and lowering case lets "Display: None" match "display:none".
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

bool IsElement(const xmlNode* node) {
    return node != nullptr && node->type == XML_ELEMENT_NODE;
}

bool IsElementNamed(const xmlNode* node, std::string_view name) {
    return IsElement(node) && node->name != nullptr &&
           name == reinterpret_cast<const char*>(node->name);
}

std::string AttributeValue(const xmlNode* node, const char* name) {
    if (!IsElement(node)) {
        return {};
    }
    // xmlGetProp returns a string the caller must free; a missing attribute reads the same as an
    // empty one.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) {
        return {};
    }
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string TextContent(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (content == nullptr) {
        return {};
    }
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

// Looks at each node, then its descendants, then the following siblings, so the result is the
// first match in document order.
const xmlNode* FirstElementNamed(const xmlNode* node, std::string_view name) {
    for (; node != nullptr; node = node->next) {
        if (IsElementNamed(node, name)) {
            return node;
        }
        if (const xmlNode* found = FirstElementNamed(node->children, name)) {
            return found;
        }
    }
    return nullptr;
}

bool IsHiddenByAttributes(const xmlNode* node) {
    if (!IsElement(node)) {
        return false;
    }
    // The hidden attribute hides an element whatever value it has.
    if (xmlHasProp(node, reinterpret_cast<const xmlChar*>("hidden")) != nullptr) {
        return true;
    }
    const std::string style = WithoutSpacesLowered(AttributeValue(node, "style"));
    return style.find("display:none") != std::string::npos ||
           style.find("visibility:hidden") != std::string::npos;
}

} // namespace quill
