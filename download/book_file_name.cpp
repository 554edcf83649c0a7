/*
 * Derives the book's file name as UTF-8 for the file system. The name comes from the GBK title, or
 * from the list or site address when the title is empty, and is cut so that it fits within one
 * file name.
 */
#include "book_file_name.h"

#include <cctype>

#include "core/codepage.h"
#include "core/text_rules.h"

namespace quill {
namespace {

const std::string kExtension = ".txt";

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// At most `bytes` bytes of `utf8`, never ending inside a character.
std::string CutAtCharacter(const std::string& utf8, std::size_t bytes) {
    if (utf8.size() <= bytes) {
        return utf8;
    }
    std::size_t end = bytes;
    // utf8[bytes] is the first byte dropped; stepping back while it continues a character puts the
    // cut before that character's lead byte. A three-byte character at bytes 253 to 255 with
    // `bytes` 255 gives end 253.
    while (end > 0 && IsUtf8Continuation(utf8[end])) {
        --end;
    }
    return utf8.substr(0, end);
}

// "127.0.0.1_8808_book_1" for "http://127.0.0.1:8808/book/1/": the address without its scheme,
// every character that a file name had better avoid made "_".
std::string AddressName(const Text& address) {
    Text rest = address;
    const int scheme = FindText(rest, "://");
    if (scheme != -1) {
        rest = rest.substr(static_cast<std::size_t>(scheme) + 2);
    }
    std::string name;
    for (const char c : rest) {
        // isalnum takes bytes one by one, so each byte of a non-ASCII character becomes '_'.
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
        name += plain ? c : '_';
    }
    // Trailing '_' are trimmed, so a closing "/" leaves none; an address made only of such
    // characters gives an empty name.
    const std::size_t last = name.find_last_not_of('_');
    return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

std::string UntitledName(const SharedState& state) {
    const std::string fromAddress =
        AddressName(state.ListAddress.empty() ? state.SiteRoot : state.ListAddress);
    const std::string untitled = ConvertGbkToUtf8(Gbk("无标题"));
    return fromAddress.empty() ? untitled : untitled + "_" + fromAddress;
}

} // namespace

std::string BookName(const SharedState& state, std::size_t longest) {
    // Only "/" is replaced, on the GBK title before it is converted to UTF-8.
    const std::string base = state.BookTitle.empty()
                                 ? UntitledName(state)
                                 : ConvertGbkToUtf8(ReplaceText(state.BookTitle, "/", "_"));
    return CutAtCharacter(base, longest);
}

std::string BookFileName(const SharedState& state) {
    // The extension's four bytes are kept back, so the whole name stays within kLongestFileName.
    return BookName(state, kLongestFileName - kExtension.size()) + kExtension;
}

} // namespace quill
