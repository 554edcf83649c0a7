/*
 * Reads a filter file whole and reshapes it into the window's filter-box form: lines joined by CR
 * LF, then converted from UTF-8 to code page 936.
 */
#include "filter_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/codepage.h"

namespace quill::cli {
namespace {

std::string WithCrLfLines(const std::string& text) {
    std::istringstream lines(text);
    std::string joined;
    bool first = true;
    // Dropping a trailing CR makes CR LF and LF files give the same rules, and getline yields
    // nothing after a final break. For example, "a\r\nb\n" becomes "a", CR LF, "b".
    for (std::string line; std::getline(lines, line); first = false) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        joined += (first ? "" : kCrLf) + line;
    }
    return joined;
}

} // namespace

std::optional<Text> ReadFilterFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload returns false for a missing path instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        return std::nullopt;
    }
    return ConvertUtf8ToGbk(WithCrLfLines(text));
}

} // namespace quill::cli
