#pragma once

#include <string>
#include <string_view>

namespace quill {

// The address an onclick handler opens with window.open('…') or location.href = '…' (also
// location = '…' and location.assign('…')); empty when it opens none.
std::string ClickedAddress(std::string_view onclick);

} // namespace quill
