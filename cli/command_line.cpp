/*
 * Builds the CLI11 parser with three subcommands, toc, chapter and get. Each writes its options
 * into one shared CommandLine and, through its callback, records which command was chosen.
 * ReadCommandLine runs the parse and turns help or a parse error into an exit status. It then
 * checks the one rule CLI11 is not told about, the order of --from and --to.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include "messages.h"

namespace quill::cli {
namespace {

const char kDescription[] =
    "Reads a serialized web novel's table of contents, its chapters and the whole book, with the "
    "same parse, extraction, chapter store and book as the quillarch window. Text goes to stdout "
    "in UTF-8; progress and messages go to stderr. Exit status: 0 the book is whole, 1 chapters "
    "failed, 2 a usage error or an address that cannot be used.";

// Every subcommand takes exactly one positional address, and required() makes CLI11 refuse a line
// without it.
void AddUrl(CLI::App& command, CommandLine& line, const char* what) {
    command.add_option("URL", line.url, what)->required();
}

// Only chapter and get take these, since only they extract chapter pages; toc reads the list
// without them.
void AddPageOptions(CLI::App& command, CommandLine& line) {
    command.add_flag("--transcode", line.transcode,
                     "Percent-decode pages that arrive escaped and read them as UTF-8 (转码)");
    command.add_flag("--preprocess", line.preprocess,
                     "Rewrite layouts whose closing tags cut the text short (预处理)");
}

void AddToc(CLI::App& app, CommandLine& line) {
    CLI::App* toc = app.add_subcommand(
        "toc", "Print the book title, then one tab-separated row per chapter: number, title, "
               "address");
    AddUrl(*toc, line, "Address of the table-of-contents page");
    toc->add_flag("--json", line.json, "Print one JSON document instead");
    // CLI11 runs the callback only when this subcommand was given. Capturing line by reference
    // holds because ReadCommandLine owns both line and the parser until parsing ends.
    toc->callback([&line] { line.command = Command::Toc; });
}

void AddChapter(CLI::App& app, CommandLine& line) {
    CLI::App* chapter =
        app.add_subcommand("chapter", "Print the text of one chapter, as the window shows it");
    AddUrl(*chapter, line, "Address of the chapter's page");
    AddPageOptions(*chapter, line);
    chapter->callback([&line] { line.command = Command::Chapter; });
}

void AddGet(CLI::App& app, CommandLine& line) {
    CLI::App* get = app.add_subcommand(
        "get", "Download the chapters and write the book, as the window's 下载 does; chapters "
               "stored by an earlier run are not fetched again");
    AddUrl(*get, line, "Address of the table-of-contents page");
    get->add_option("-o,--output", line.outputDirectory,
                    "Directory for the book (default: the window's 小说下载 directory)");
    // PositiveNumber refuses 0 and negatives, so from stays at least 1 and to is 0 only when
    // omitted.
    get->add_option("--from", line.from, "First chapter to download (1-based)")
        ->check(CLI::PositiveNumber);
    get->add_option("--to", line.to, "Last chapter to download (default: the last)")
        ->check(CLI::PositiveNumber);
    get->add_option("--filter-file", line.filterFile,
                    "File of regular-expression rules, one a line; what they match is deleted "
                    "from every chapter (启用)");
    get->add_flag("--utf8", line.utf8, "Write the book in UTF-8 rather than GBK");
    AddPageOptions(*get, line);
    get->callback([&line] { line.command = Command::Get; });
}

} // namespace

std::variant<CommandLine, ExitStatus> ReadCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    CLI::App app(kDescription, "quillarch-cli");
    // Exactly one subcommand: a bare invocation is a parse error and ends with status 2.
    app.require_subcommand(1);
    AddToc(app, line);
    AddChapter(app, line);
    AddGet(app, line);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        app.exit(help);
        return kExitWhole;
    } catch (const CLI::ParseError& error) {
        PrintError(std::string(error.what()) + " (see --help)");
        return kExitUsage;
    }
    // A to of 0 means the last row, so it is exempt. For example, --from 5 --to 3 is refused while
    // --from 5 alone passes. A from beyond the list length can only be checked once the list is
    // read.
    if (line.to != 0 && line.to < line.from) {
        PrintError("--to must not come before --from");
        return kExitUsage;
    }
    return line;
}

} // namespace quill::cli
