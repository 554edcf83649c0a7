#include "messages.h"

#include <cstdio>

#include "core/codepage.h"
#include "core/text_rules.h"

namespace quill::cli {
namespace {

// In code page 936, where a CR LF pair can never be part of a character, and then in UTF-8.
std::string Utf8Lines(const Text& gbk) {
    return ConvertGbkToUtf8(ReplaceText(gbk, kCrLf, "\n"));
}

} // namespace

void PrintError(const std::string& utf8) {
    std::fprintf(stderr, "quillarch-cli: %s\n", utf8.c_str());
}

void PrintLibraryMessage(const Text& gbk) {
    std::fprintf(stderr, "%s\n", Utf8Lines(gbk).c_str());
}

void PrintText(const Text& gbk) {
    const std::string utf8 = Utf8Lines(gbk);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

} // namespace quill::cli
