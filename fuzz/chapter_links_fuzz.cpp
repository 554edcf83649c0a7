/*
 * Fuzzes chapter link selection over up to 64 url and title pairs, and aborts if the two arrays
 * end up with different lengths.
 */
#include <cstdlib>

#include "fuzz_input.h"
#include "toc/table_of_contents.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    TextArray titles;
    TextArray urls;
    for (int i = 0; i < 64; ++i) {
        Text url = input.next();
        Text title = input.next();
        // A pair whose pieces are both empty ends the list early.
        if (url.empty() && title.empty()) {
            break;
        }
        urls.push_back(std::move(url));
        titles.push_back(std::move(title));
    }
    SelectChapterLinks(titles, urls);
    if (titles.size() != urls.size()) {
        std::abort();
    }
    return 0;
}
