/*
 * Turns addresses into comparable shapes: digit runs collapse to one '0', and AddressShape then
 * drops the fragment and keeps only the directory plus the last part's extension.
 */
#include "toc/address_shape.h"

#include <cctype>

namespace quill {

void MaskAddressInto(std::string_view address, std::string& masked) {
    masked.clear();
    for (const char c : address) {
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        // A digit is written only when the output does not already end in '0', so "a12b3" becomes
        // "a0b0".
        if (!digit || masked.empty() || masked.back() != '0') {
            masked.push_back(digit ? '0' : c);
        }
    }
}

std::string MaskedAddress(std::string_view address) {
    std::string masked;
    MaskAddressInto(address, masked);
    return masked;
}

std::string AddressShape(std::string_view address) {
    const std::string masked = MaskedAddress(address.substr(0, address.find('#')));
    if (masked.find('?') != std::string::npos) {
        return masked;
    }
    const std::size_t slash = masked.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The dot must lie in the last part: "/book/12/345.html" masks to "/book/0/0.html" and gives
    // "/book/0/.html".
    const std::size_t dot = masked.rfind('.');
    const std::string extension =
        dot != std::string::npos && dot >= nameStart ? masked.substr(dot) : std::string();
    return masked.substr(0, nameStart) + extension;
}

} // namespace quill
