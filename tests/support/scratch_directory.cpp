/*
 * Creates a uniquely named temporary directory with mkdtemp and deletes its whole tree on
 * destruction.
 */
#include "scratch_directory.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace quill::testing {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; on failure m_path stays empty.
    if (mkdtemp(pattern.data()) != nullptr) {
        m_path = pattern;
    }
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    if (!m_path.empty()) {
        std::filesystem::remove_all(m_path, ignored);
    }
}

} // namespace quill::testing
