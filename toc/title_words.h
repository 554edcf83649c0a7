#pragma once

#include "core/text.h"

namespace quill {

// The title without the words sites append to a book's name (最新章节, 无弹窗 and the like).
Text WithoutTitleWords(Text title);

} // namespace quill
