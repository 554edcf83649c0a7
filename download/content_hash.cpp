/*
 * Hashes bytes with 64-bit FNV-1a and writes hash values as fixed-width lower-case hexadecimal.
 */
#include "content_hash.h"

namespace quill {

std::uint64_t HashBytes(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // Each byte is XORed in and then multiplied by the FNV prime, wrapping modulo 2^64.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string HexDigits(std::uint64_t value, int digits) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex(static_cast<std::size_t>(digits), '0');
    // Fills from the right, one 4-bit digit per place; digits beyond the sixteenth read as '0'.
    // For example, 0xABC with 4 digits gives "0abc".
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        hex[static_cast<std::size_t>(i)] = kHex[value & 0xF];
    }
    return hex;
}

} // namespace quill
