/*
 * Admits each address of a page chain once, up to maxPages.
 */
#include "web/page_chain.h"

namespace quill {

bool PageChain::admit(const Text& address) {
    return m_addresses.size() < m_maxPages && m_addresses.insert(address).second;
}

} // namespace quill
