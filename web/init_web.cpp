/*
 * Runs libcurl's global set-up once, however many threads call InitWeb.
 */
#include "web/init_web.h"

#include <curl/curl.h>
#include <mutex>

namespace quill {

void InitWeb() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace quill
