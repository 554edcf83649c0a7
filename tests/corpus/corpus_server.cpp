/*
 * Holds one page under a mutex and answers every GET through a catch-all route. The handler runs
 * on the server's threads while tests call serve from their own.
 */
#include "corpus_server.h"

namespace quill::testing {

CorpusServer::CorpusServer() {
    m_server.server().Get(".*", [this](const httplib::Request& request,
                                       httplib::Response& response) { answer(request, response); });
    m_server.start();
}

void CorpusServer::serve(const std::string& path, const Text& bytes,
                         const std::string& contentType) {
    std::lock_guard lock(m_mutex);
    // httplib gives request.path without its query, so the stored path drops the query too, or the
    // comparison would never match.
    m_path = path.substr(0, path.find_first_of("?#"));
    m_bytes = bytes;
    m_contentType = contentType;
}

void CorpusServer::answer(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(m_mutex);
    if (request.path != m_path) {
        response.status = 404;
        return;
    }
    response.set_content(m_bytes, m_contentType);
}

} // namespace quill::testing
