#include "chapter_store.h"

#include "atomic_file.h"
#include "book_file_name.h"
#include "content_hash.h"
#include "core/codepage.h"
#include "file_bytes.h"
#include "stored_chapter.h"

namespace quill {
namespace {

// Enough that two books on one computer never meet; the stored files name their book as well.
constexpr int kBookKeyDigits = 12;
constexpr int kChapterKeyDigits = 16;

// "_" and the short key end the folder's name, whatever title it was given.
std::string BookKeySuffix(const Text& listAddress) {
    return "_" + HexDigits(HashBytes(listAddress), kBookKeyDigits);
}

bool EndsWith(const std::string& name, const std::string& suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The folder a book was first stored in, or a new one named after its title now.
std::filesystem::path BookFolder(const std::filesystem::path& root, const SharedState& state) {
    const std::string suffix = BookKeySuffix(state.ListAddress);
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        if (EndsWith(it->path().filename().string(), suffix) && it->is_directory(error)) {
            return it->path();
        }
    }
    return root / (BookName(state, kLongestFileName - suffix.size()) + suffix);
}

} // namespace

std::filesystem::path StoreRoot(const std::filesystem::path& outputDirectory) {
    return outputDirectory / ConvertGbkToUtf8(Gbk("章节库"));
}

ChapterStore::ChapterStore(const std::filesystem::path& outputDirectory, const SharedState& state)
    : m_listAddress(state.ListAddress) {
    if (!m_listAddress.empty()) {
        m_folder = BookFolder(StoreRoot(outputDirectory), state);
    }
}

std::filesystem::path ChapterStore::chapterPath(const Text& chapterAddress) const {
    return m_folder / (HexDigits(HashBytes(chapterAddress), kChapterKeyDigits) + ".txt");
}

bool ChapterStore::put(const Text& chapterAddress, const Text& text) const {
    if (m_folder.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    return ReplaceFileAtomically(chapterPath(chapterAddress),
                                 EncodeStoredChapter(m_listAddress, chapterAddress, text));
}

std::optional<Text> ChapterStore::get(const Text& chapterAddress) const {
    if (m_folder.empty()) {
        return std::nullopt;
    }
    return DecodeStoredChapter(ReadWholeFile(chapterPath(chapterAddress)), m_listAddress,
                               chapterAddress);
}

} // namespace quill
