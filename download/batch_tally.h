#pragma once

#include <vector>

#include "core/controls.h"

namespace quill {

// How far a batch has got with the ticked rows of the list.
struct BatchTally {
    int ticked = 0;
    int stored = 0; // ticked and "下载完成"
    // Ticked and "下载失败" or "无正文", 0-based, in list order: neither reached the book.
    std::vector<int> failedRows;
};

BatchTally TallyTickedRows(const Controls& controls);

// The caption above the list while a batch runs: BookTitle + "--已完成a/b", then "，失败c"
// once rows have failed.
Text ProgressCaption(const Text& bookTitle, const BatchTally& tally);

} // namespace quill
