#pragma once

#include "core/controls.h"

namespace quill {

// What the status column of a row says.
enum class RowStatus {
    Waiting, // "待下载"
    Stored,  // "下载完成": its chapter is stored for the book, or its temp file was written
    Failed,  // "下载失败": a page of the chapter could not be read after its retries
    NoText,  // "无正文": every page was read, yet no text was found in them
};

void SetRowStatus(Controls& controls, int row, RowStatus status);
bool RowHasStatus(const Controls& controls, int row, RowStatus status);

} // namespace quill
