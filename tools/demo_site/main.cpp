// Serves a generated novel on 127.0.0.1 for trying the program by hand, for end-to-end tests
// and for benchmarks.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "demo_site.h"

namespace {

using quill::demo::Encoding;
using quill::demo::SiteOptions;

constexpr int kDefaultPort = 8808;
constexpr int kMinChapters = 3;      // fewer leave navigation links in the middle
constexpr int kMaxChapters = 999999; // chapter numbers are six digits wide

const char kUsage[] = "usage: demo_site [--port N] [--chapters N] [--encoding gbk|utf8]\n"
                      "                 [--delay-ms N] [--toc-page-size N]\n"
                      "                 [--fail-first-percent N] [--max-at-once N]\n";

struct Options {
    SiteOptions site;
    int port = kDefaultPort;
};

// Pages that fail their first request fail in each of these ways in turn.
const std::vector<quill::demo::Fault> kEveryFault = {
    quill::demo::Fault::BusyPage, quill::demo::Fault::ClosedConnection,
    quill::demo::Fault::EmptyServerError, quill::demo::Fault::TooFast};

// Parses the whole of `text` as a decimal int within [low, high], both ends included. Leading
// spaces, a plus sign, trailing characters or an empty string all fail, so "80x" stops with rest
// short of end and yields nothing.
std::optional<int> WholeNumber(const char* text, int low, int high) {
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, value);
    if (error != std::errc() || rest != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<Encoding> EncodingNamed(const std::string& name) {
    if (name == "gbk") {
        return Encoding::Gbk;
    }
    if (name == "utf8" || name == "utf-8") {
        return Encoding::Utf8;
    }
    return std::nullopt;
}

// Applies one option with its value; false when either is not understood.
bool ApplyOption(Options& options, const std::string& name, const char* value) {
    if (name == "--encoding") {
        const auto encoding = EncodingNamed(value);
        // Gbk is stored even for an unknown name; the false return then ends parsing, so that
        // value is never used.
        options.site.encoding = encoding.value_or(Encoding::Gbk);
        return encoding.has_value();
    }
    struct Numeric {
        const char* name;
        int* target;
        int low;
        int high;
    };
    // Each numeric option with its inclusive range. The port starts at 1, so a free port (start
    // with 0) cannot be asked for from the command line.
    const Numeric numerics[] = {
        {"--port", &options.port, 1, 65535},
        {"--chapters", &options.site.book.chapters, kMinChapters, kMaxChapters},
        {"--delay-ms", &options.site.delayMs, 0, 600000},
        {"--toc-page-size", &options.site.book.tocPageSize, 1, kMaxChapters},
        {"--fail-first-percent", &options.site.faults.failFirstRequestPercent, 0, 100},
        {"--max-at-once", &options.site.faults.maxRequestsAtOnce, 0, 1000},
    };
    // On a bad value the target is set to 0 and false is returned, which rejects the whole command
    // line.
    for (const Numeric& numeric : numerics) {
        if (name == numeric.name) {
            const auto number = WholeNumber(value, numeric.low, numeric.high);
            *numeric.target = number.value_or(0);
            return number.has_value();
        }
    }
    return false;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    // Every fault kind is on by default, so --fail-first-percent alone is enough to make pages
    // fail their first request.
    options.site.faults.faults = kEveryFault;
    // Options come in name-value pairs. A name left without a value, as in "demo_site --port", has
    // i + 1 == argc and fails.
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc || !ApplyOption(options, argv[i], argv[i + 1])) {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

// Exits with 2 for bad usage, 1 when the port cannot be bound, and 0 once the server thread ends.
int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    quill::demo::DemoSite site(options->site);
    if (!site.start(options->port)) {
        std::fprintf(stderr, "demo_site: cannot listen on 127.0.0.1:%d\n", options->port);
        return 1;
    }
    std::printf("demo_site: %d chapters at %s\n", site.book().chapterCount(),
                site.tocAddress().c_str());
    // Flushed so that a process reading a piped stdout sees the address before the wait, which may
    // last as long as the site runs.
    std::fflush(stdout);
    site.wait();
    return 0;
}
