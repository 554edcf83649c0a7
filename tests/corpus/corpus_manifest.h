#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quill::testing {

// One page of the corpus as its manifest describes it.
struct CorpusPage {
    std::string file;
    std::string kind; // "chapter" or "toc"
    std::string declaredCharset;
    std::string notes;
};

// The manifest's rows in order; empty when it cannot be read.
std::vector<CorpusPage> ReadManifest(const std::filesystem::path& manifest);

// The Content-Type the page's site sent, as far as the manifest tells it. A page that declares no
// charset of its own but whose site relied on the HTTP header is served with the charset its
// bytes are in; every other page is served as plain "text/html", so that the page's own
// declaration (or its lack) decides, as it did for the saved copy.
std::string ServedContentType(const CorpusPage& page);

} // namespace quill::testing
