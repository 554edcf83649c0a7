#pragma once

#include <filesystem>
#include <optional>

#include "core/shared_state.h"

namespace quill {

// The folder under the output directory that holds every book's stored chapters.
std::filesystem::path StoreRoot(const std::filesystem::path& outputDirectory);

// The chapters of one book that batches have read whole, kept across runs as they were before
// the filter rules. The book is its table-of-contents address: its folder is named after the
// title and a short key of that address, and keeps the name it was first given. Each chapter
// is a file named after its address. A list that was read from no address names no book and
// stores nothing.
class ChapterStore {
  public:
    ChapterStore(const std::filesystem::path& outputDirectory, const SharedState& state);

    // Written beside and renamed into place; false when it could not be.
    bool put(const Text& chapterAddress, const Text& text) const;
    // Nothing when the chapter is not stored, or its file is cut or cannot be read.
    std::optional<Text> get(const Text& chapterAddress) const;
    // Empty for a list without an address.
    const std::filesystem::path& folder() const { return m_folder; }
    // The file that holds, or would hold, the chapter.
    std::filesystem::path chapterPath(const Text& chapterAddress) const;

  private:
    Text m_listAddress;
    std::filesystem::path m_folder;
};

} // namespace quill
