/*
 * Reads the whole file in binary mode into one Text; a file that cannot be opened gives an empty
 * Text.
 */
#include "read_file.h"

#include <fstream>
#include <iterator>

namespace quill::testing {

Text ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace quill::testing
