/*
 * Encodes and checks the stored chapter format. Decoding rebuilds the expected address lines, and
 * the header of the body it finds, and accepts the bytes only when both match exactly.
 */
#include "stored_chapter.h"

#include <string_view>

#include "content_hash.h"
#include "core/text_rules.h"

namespace quill {
namespace {

const Text kMagic = "quillarch-chapter-1 ";
constexpr int kHashDigits = 16;

Text HeaderLine(const Text& text) {
    // For example, a 5-byte text gives the magic, "5", a space, 16 hex digits of its hash and a
    // newline.
    return kMagic + DecimalText(static_cast<long long>(text.size())) + " " +
           HexDigits(HashBytes(text), kHashDigits) + "\n";
}

Text AddressLines(const Text& listAddress, const Text& chapterAddress) {
    return listAddress + "\n" + chapterAddress + "\n";
}

// The first line of `bytes`, its "\n" included; empty when there is none.
std::string_view FirstLine(std::string_view bytes) {
    const std::size_t end = bytes.find('\n');
    return end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
}

} // namespace

Text EncodeStoredChapter(const Text& listAddress, const Text& chapterAddress, const Text& text) {
    return HeaderLine(text) + AddressLines(listAddress, chapterAddress) + text;
}

std::optional<Text> DecodeStoredChapter(const Text& bytes, const Text& listAddress,
                                        const Text& chapterAddress) {
    const std::string_view all(bytes);
    const std::string_view header = FirstLine(all);
    const Text addresses = AddressLines(listAddress, chapterAddress);
    // A file shorter than the header plus the address lines is cut short.
    const std::size_t bodyStart = header.size() + addresses.size();
    if (header.empty() || all.size() < bodyStart ||
        all.substr(header.size(), addresses.size()) != addresses) {
        return std::nullopt;
    }
    Text text(all.substr(bodyStart));
    // Recomputing the header from the body checks its length and hash together, so a body with
    // extra or lost bytes gives a different length.
    if (header != HeaderLine(text)) {
        return std::nullopt;
    }
    return text;
}

} // namespace quill
