// quillarch-cli: the table of contents, one chapter or the whole book from a command line, over
// the libraries the window uses.

#include <variant>

#include "chapter_command.h"
#include "command_line.h"
#include "get_command.h"
#include "toc_command.h"
#include "web/init_web.h"

namespace {

using namespace quill::cli;

ExitStatus Run(const CommandLine& line) {
    switch (line.command) {
    case Command::Chapter:
        return RunChapter(line);
    case Command::Get:
        return RunGet(line);
    default:
        return RunToc(line);
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto read = ReadCommandLine(argc, argv);
    if (const ExitStatus* status = std::get_if<ExitStatus>(&read)) {
        return *status;
    }
    quill::InitWeb();
    return Run(std::get<CommandLine>(read));
}
