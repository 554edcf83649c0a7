#include <cstdlib>

#include "content/character_references.h"
#include "content/story_choice.h"
#include "content/story_element.h"
#include "fuzz_input.h"

using namespace quill;

// The document step reads any bytes as a page; what it gives must stay text the cleanup cannot
// take for markup.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StoryText story =
        FindStoryText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (story.markup.find('<') != Text::npos || story.markup.find('\0') != Text::npos ||
        (story.hanCount > 0 && story.markup.empty())) {
        std::abort();
    }
    fuzz::FuzzInput input(data, size);
    const Text page = input.next();
    ChooseStoryMarkup(Subject(page));
    DecodeCharacterReferences(DecodeNonAsciiReferences(page));
    return 0;
}
