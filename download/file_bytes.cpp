/*
 * Binary whole-file reads and writes, so no newline translation touches chapter or book bytes.
 */
#include "file_bytes.h"

#include <iterator>

namespace quill {

bool WriteWholeFile(const std::filesystem::path& path, const Text& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, and a flush that fails sets failbit, so the check below also
    // covers the last bytes written.
    out.close();
    return !out.fail();
}

Text ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Text ReadFileIfPresent(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? ReadWholeFile(path) : Text();
}

} // namespace quill
