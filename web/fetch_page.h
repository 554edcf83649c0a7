#pragma once

#include "core/text.h"
#include "web/http_method.h"

namespace quill {

// Optional arguments of FetchPage. A null pointer is an omitted in/out argument.
struct FetchArgs {
    Method method = Method::Get;
    Text postText;
    Text* cookies = nullptr; // omitted: the process-wide cookie store is used
    Text* responseCookies = nullptr;
    Text* headers = nullptr; // extra lines in; the whole block sent out
    Text* responseHeaders = nullptr;
    bool noRedirect = false;
    Bytes* postBytes = nullptr;
    Text proxy; // host:port, empty for a direct connection
    bool mergeCookies = true;
};

// One HTTP(S) request; the body as sent, decoded from its content encoding (gzip, deflate...),
// empty on any failure. A response with status 400 or above is a failure: its body is never
// handed back as the page.
Bytes FetchPage(const Text& url, const FetchArgs& args = {});

} // namespace quill
