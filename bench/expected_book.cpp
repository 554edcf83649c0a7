/*
 * Builds the exact bytes a whole batch must write, so the download bench can compare the book file
 * byte for byte.
 */
#include "bench/expected_book.h"

#include "content/text_cleanup.h"

namespace quill {

Text ExpectedBook(const demo::DemoBook& book) {
    Text expected = book.title() + "\r\n";
    for (int chapter = 0; chapter < book.chapterCount(); ++chapter) {
        const Text& title = book.chapterTitles()[chapter];
        // Title line, then the text through WithTitleLine, then a closing CRLF.
        expected += title + "\r\n" + WithTitleLine(title, book.chapterText(chapter)) + "\r\n";
    }
    return expected;
}

} // namespace quill
