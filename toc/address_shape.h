#pragma once

#include <string>
#include <string_view>

namespace quill {

// The address with each run of digits written as one "0".
std::string MaskedAddress(std::string_view address);
// The same into `masked`, whose room is reused.
void MaskAddressInto(std::string_view address, std::string& masked);

// The masked address cut to its directory and the last part's extension
// (an address with a query keeps it, masked): the chapters of one book share one shape.
std::string AddressShape(std::string_view address);

} // namespace quill
