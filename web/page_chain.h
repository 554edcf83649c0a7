#pragma once

#include <cstddef>
#include <unordered_set>

#include "core/text.h"

namespace quill {

// The addresses of one chain of pages, each linking to the next: a chain that leads back to a
// page already read, or runs on past any real one, must still end.
class PageChain final {
  public:
    explicit PageChain(std::size_t maxPages) : m_maxPages(maxPages) {}

    // True, and the address counted, when the chain has not met it yet and holds fewer than
    // maxPages addresses.
    bool admit(const Text& address);

  private:
    std::size_t m_maxPages;
    std::unordered_set<Text> m_addresses;
};

} // namespace quill
