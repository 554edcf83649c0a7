#pragma once

#include <libxml/tree.h>
#include <string>
#include <string_view>

namespace quill {

// Small questions about one node of an HtmlDocument. Texts are UTF-8.

bool IsElement(const xmlNode* node);
// True for an element of the given lower-case name; libxml2's HTML parser lower-cases names.
bool IsElementNamed(const xmlNode* node, std::string_view name);
// The attribute's value; empty when the element has none.
std::string AttributeValue(const xmlNode* node, const char* name);
// Everything the node holds as text, its descendants' included, in document order.
std::string TextContent(const xmlNode* node);
// The first element of that name in document order, from `node` and its following siblings
// down; null when there is none.
const xmlNode* FirstElementNamed(const xmlNode* node, std::string_view name);
// Hidden by its own markup: a "hidden" attribute, or an inline style with display:none or
// visibility:hidden.
bool IsHiddenByAttributes(const xmlNode* node);

} // namespace quill
