/*
 * Prints one chapter's text from its address alone: the address is checked, converted from UTF-8
 * to GBK, and read as the only row of a fresh list, with the text written to stdout followed by
 * CRLF.
 */
#include "chapter_command.h"

#include "address_check.h"
#include "command_line_controls.h"
#include "content/chapter_text.h"
#include "core/codepage.h"
#include "messages.h"
#include "toc/table_of_contents.h"

namespace quill::cli {

ExitStatus RunChapter(const CommandLine& line) {
    if (const std::string problem = AddressProblem(line.url); !problem.empty()) {
        PrintError(problem);
        return kExitUsage;
    }
    const Text address = ConvertUtf8ToGbk(line.url);
    // The chapter stands alone: a list of one row, its links resolved against its own address.
    const CommandLineControls controls(PageSettings(line));
    SharedState state;
    state.ChapterUrls = {address};
    state.ChapterTitles = {Text()};
    state.SiteRoot = SiteRootOf(address);
    const std::optional<Text> text = ExtractChapterText(state, controls, 0, true);
    // A page that cannot be read exits with the usage status, but a page read with no text exits
    // with the failed-chapters status.
    if (!text) {
        PrintError(line.url + ": the chapter cannot be read");
        return kExitUsage;
    }
    if (text->empty()) {
        PrintError(line.url + ": no chapter text found on the page");
        return kExitChaptersFailed;
    }
    PrintText(*text + kCrLf);
    return kExitWhole;
}

} // namespace quill::cli
