/*
 * Runs fuzzed markup through the text cleanup, Han counting and title-line calls, and checks none
 * of the results.
 */
#include "content/han_count.h"
#include "content/text_cleanup.h"
#include "fuzz_input.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const Text markup = input.next();
    HtmlToText(markup);
    RemoveBlankLines(markup);
    CountHanChars(Subject(markup));
    WithTitleLine(input.next(), markup);
    return 0;
}
