#pragma once

#include <filesystem>

namespace quill::testing {

// A fresh directory under the system's temporary directory, removed with its content by the
// destructor. Named apart from the download library's TempDirectory, where workers store
// chapters.
class ScratchDirectory final {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

} // namespace quill::testing
