#pragma once

#include <mutex>
#include <string>

#include "core/text.h"
#include "tests/support/local_server.h"

namespace quill::testing {

// A loopback server that serves one page at a time, its bytes as stored, at the path of the
// address the page was taken from; every other address answers 404.
class CorpusServer final {
  public:
    CorpusServer();

    // Serves `bytes` with `contentType` at the path (the query ignored) of `path`.
    void serve(const std::string& path, const Text& bytes, const std::string& contentType);
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const { return m_server.url(path); }

  private:
    void answer(const httplib::Request& request, httplib::Response& response);

    std::mutex m_mutex;
    std::string m_path;
    Text m_bytes;
    std::string m_contentType;
    // Last, so that it stops before the page it serves goes away.
    LocalServer m_server;
};

} // namespace quill::testing
