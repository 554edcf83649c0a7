/*
 * Converts between byte buffers and Text: zero bytes are dropped on the way to Text, while the way
 * back copies every byte.
 */
#include "text.h"

#include <algorithm>
#include <iterator>

namespace quill {

Text TextFromBytes(const Bytes& bytes) {
    Text text;
    text.reserve(bytes.size());
    std::remove_copy(bytes.begin(), bytes.end(), std::back_inserter(text), std::uint8_t{0});
    return text;
}

Bytes BytesFromText(const Text& text) {
    return Bytes(text.begin(), text.end());
}

} // namespace quill
