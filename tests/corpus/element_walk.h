#pragma once

#include <functional>
#include <libxml/tree.h>

namespace quill::testing {

// Calls `visit` on every element from `node` on, its siblings and their descendants, in
// document order.
void ForEachElement(const xmlNode* node, const std::function<void(const xmlNode*)>& visit);

} // namespace quill::testing
