#pragma once

#include <string>

#include "core/text.h"

namespace quill::testing {

// The links a page leads on with, in code page 936; a UTF-8 page takes them through
// ConvertGbkToUtf8. A "下一页" or "下一章" link to `path`:
Text NextPageLink(const std::string& path);
Text NextChapterLink(const std::string& path);
// The "本章未完点击此处继续阅读" button, which the extraction can read as a "下一页" link.
Text ContinueButton(const std::string& path);

} // namespace quill::testing
