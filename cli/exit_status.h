#pragma once

namespace quill::cli {

// What the program tells the shell, as scripts and scheduled jobs test it.
enum ExitStatus : int {
    kExitWhole = 0,          // the book is whole, or the listing or chapter was printed
    kExitChaptersFailed = 1, // the book was written without some chapters
    kExitUsage = 2,          // a usage error or an address that cannot be used
};

} // namespace quill::cli
