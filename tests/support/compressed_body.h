#pragma once

#include <string>

#include "tests/support/raw_server.h"

namespace quill::testing {

// The content encodings a test server can answer with.
enum class ContentEncoding {
    Gzip,    // "gzip"
    Deflate, // "deflate": the zlib format
};

// `bytes` compressed as `encoding` says.
std::string Compressed(const std::string& bytes, ContentEncoding encoding);
// A 200 response whose body is `body` compressed, named so by its Content-Encoding, whatever
// the request asked for.
RawReply CompressedReply(const std::string& body, ContentEncoding encoding);

} // namespace quill::testing
