/*
 * Compresses a test body in a single zlib deflate call, with either a gzip or a zlib wrapper. It
 * then wraps the result in a 200 reply whose Content-Encoding names that encoding.
 */
#include "compressed_body.h"

#include <zlib.h>

namespace quill::testing {
namespace {

// zlib's window bits: 15 for the zlib format; 16 more asks for a gzip wrapper instead.
int WindowBitsFor(ContentEncoding encoding) {
    return encoding == ContentEncoding::Gzip ? 15 + 16 : 15;
}

const char* NameOf(ContentEncoding encoding) {
    return encoding == ContentEncoding::Gzip ? "gzip" : "deflate";
}

} // namespace

std::string Compressed(const std::string& bytes, ContentEncoding encoding) {
    z_stream stream{};
    // Best compression, memory level 8 and the default strategy; only the window bits differ
    // between the encodings.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, WindowBitsFor(encoding), 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // deflateBound sizes the buffer so the whole output fits and one Z_FINISH call can end the
    // stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    // total_out is what was actually written; the unused rest of the bound is cut off.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // A stream that did not end gives an empty string, the same as a failed init.
    return done ? out : std::string();
}

RawReply CompressedReply(const std::string& body, ContentEncoding encoding) {
    return HttpReply(200, Compressed(body, encoding),
                     {std::string("Content-Encoding: ") + NameOf(encoding)});
}

} // namespace quill::testing
