/*
 * Valid UTF-8 passes through as is; any other bytes are converted from GBK.
 */
#include "page_utf8.h"

#include "code_points.h"
#include "core/codepage.h"

namespace quill::testing {

std::string PageAsUtf8(const Text& bytes) {
    return IsValidUtf8(bytes) ? bytes : ConvertGbkToUtf8(bytes);
}

} // namespace quill::testing
