/*
 * Only element nodes are visited and descended into; text and other non-element siblings are
 * skipped along with anything beneath them.
 */
#include "element_walk.h"

#include "document/element.h"

namespace quill::testing {

void ForEachElement(const xmlNode* node, const std::function<void(const xmlNode*)>& visit) {
    for (; node != nullptr; node = node->next) {
        if (IsElement(node)) {
            visit(node);
            ForEachElement(node->children, visit);
        }
    }
}

} // namespace quill::testing
