/*
 * Runs get: it gathers the settings and an output directory, reads the chapter list and ticks the
 * rows in the requested range. It then hands the filled controls to the shared batch. The controls
 * are the batch's only view of the options and the place where row statuses land, so listRows must
 * fill them before ShowStoredRows and RunBatch. Afterwards a tally of the ticked rows decides the
 * exit status. A stopped batch ends the process by signal instead of returning.
 */
#include "get_command.h"

#include <algorithm>
#include <optional>

#include "batch_run.h"
#include "chapter_list.h"
#include "command_line_controls.h"
#include "download/batch_tally.h"
#include "download/output_directory.h"
#include "filter_file.h"
#include "interruption.h"
#include "messages.h"

namespace quill::cli {
namespace {

// The window's settings for the batch; nothing, after a one-line error, when the filter file
// cannot be read.
std::optional<ControlSettings> SettingsFor(const CommandLine& line) {
    ControlSettings settings = PageSettings(line);
    if (line.filterFile.empty()) {
        return settings;
    }
    std::optional<Text> rules = ReadFilterFile(line.filterFile);
    if (!rules) {
        PrintError(line.filterFile.string() + ": cannot read the filter file");
        return std::nullopt;
    }
    // The filter is turned on only with rules read from a file; without --filter-file it stays
    // off.
    settings.filterEnabled = true;
    settings.filterRules = std::move(*rules);
    return settings;
}

// The directory given, made if missing, or the window's own.
std::optional<std::filesystem::path> PrepareOutputDirectory(const CommandLine& line) {
    if (line.outputDirectory.empty()) {
        return OutputDirectory();
    }
    std::error_code error;
    // Failure is reported only through error, so the directory test that follows decides; an
    // existing directory passes as well.
    std::filesystem::create_directories(line.outputDirectory, error);
    if (!std::filesystem::is_directory(line.outputDirectory, error)) {
        PrintError(line.outputDirectory.string() + ": cannot make the output directory");
        return std::nullopt;
    }
    return line.outputDirectory;
}

int LastRow(const CommandLine& line, int rows) {
    // A to past the end is clamped: with 120 rows, --to 500 gives 120.
    return line.to == 0 ? rows : std::min(line.to, rows);
}

// The book holds every ticked row and every page of the list was read.
bool BookIsWhole(const DownloadContext& context, const CommandLineControls& controls,
                 const TableOfContents& toc) {
    const BatchTally tally = TallyTickedRows(controls);
    std::error_code error;
    // A list broken off by an unread page counts as incomplete even when every listed chapter was
    // stored.
    return tally.stored == tally.ticked && toc.unreadPage == 0 &&
           std::filesystem::is_regular_file(BookFilePath(context), error);
}

[[noreturn]] void EndStoppedBatch(const CommandLineControls& controls) {
    const BatchTally tally = TallyTickedRows(controls);
    PrintError("interrupted: " + std::to_string(tally.stored) + " of " +
               std::to_string(tally.ticked) + " chapters stored, no book written");
    EndAsInterrupted();
}

} // namespace

ExitStatus RunGet(const CommandLine& line) {
    const std::optional<ControlSettings> settings = SettingsFor(line);
    // The directory is not prepared when the settings failed, so a run prints at most one error
    // line.
    const std::optional<std::filesystem::path> output =
        settings ? PrepareOutputDirectory(line) : std::nullopt;
    if (!output) {
        return kExitUsage;
    }
    CommandLineControls controls(*settings);
    const std::optional<TableOfContents> toc = ReadChapterList(line.url, controls);
    if (!toc) {
        return kExitUsage;
    }
    const int rows = static_cast<int>(toc->urls.size());
    // For example, --from 121 on a 120-row list is refused here; otherwise listRows would tick no
    // row.
    if (line.from > rows) {
        PrintError("--from " + std::to_string(line.from) + ": the list has " +
                   std::to_string(rows) + " chapters");
        return kExitUsage;
    }
    SharedState state;
    // addressText() already holds the address in code page 936.
    AdoptTableOfContents(state, *toc, controls.addressText());
    controls.listRows(state.ChapterTitles, line.from, LastRow(line, rows));
    DownloadContext context{state, controls, *output};
    ShowStoredRows(context);
    // A false result means the batch was stopped, and EndStoppedBatch does not return.
    if (!RunBatch(context, controls)) {
        EndStoppedBatch(controls);
    }
    for (const Text& message : controls.messages()) {
        PrintLibraryMessage(message);
    }
    return BookIsWhole(context, controls, *toc) ? kExitWhole : kExitChaptersFailed;
}

} // namespace quill::cli
