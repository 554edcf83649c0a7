#pragma once

#include <string>

namespace quill::cli {

// Why `url` (UTF-8) cannot be fetched at all, as the rest of a one-line error; empty when it
// names a scheme the tool reads (http or https).
std::string AddressProblem(const std::string& url);

} // namespace quill::cli
