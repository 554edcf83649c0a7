/*
 * Reads the corpus manifest, a tab-separated file whose first line names its columns, into
 * CorpusPage rows. It finds the file, kind, declared_charset and notes columns by header name, so
 * their order in the file does not matter. ServedContentType then uses a row's declared charset
 * and notes to choose the Content-Type that is served.
 */
#include "corpus_manifest.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "tests/support/read_file.h"

namespace quill::testing {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // Adjacent tabs give empty fields, a trailing tab adds no final field, and an empty line gives
    // no fields at all.
    for (std::string field; std::getline(in, field, '\t');) {
        fields.push_back(field);
    }
    return fields;
}

std::string Lower(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "(none; no meta charset, bytes are UTF-8)" names the bytes' charset after "bytes are ".
std::string CharsetOfBytes(const std::string& declaredCharset) {
    constexpr std::string_view kBytesAre = "bytes are ";
    const std::size_t at = declaredCharset.find(kBytesAre);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + kBytesAre.size();
    // In "gbk (bytes are UTF-8: decoded)", the name stops at ':', giving "utf-8".
    const std::size_t end = declaredCharset.find_first_of(" ;,:)", start);
    // When no terminator follows, npos as the length takes the rest of the string.
    return Lower(declaredCharset.substr(start, end == std::string::npos ? end : end - start));
}

} // namespace

std::vector<CorpusPage> ReadManifest(const std::filesystem::path& manifest) {
    std::istringstream in(ReadFile(manifest));
    std::string line;
    // An empty manifest gives no pages.
    if (!std::getline(in, line)) {
        return {};
    }
    const std::vector<std::string> header = Fields(line);
    const auto column = [&](const char* name) {
        // A name missing from the header gives header.size(), one past the last column.
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    const std::size_t file = column("file");
    const std::size_t kind = column("kind");
    const std::size_t charset = column("declared_charset");
    const std::size_t notes = column("notes");
    const std::size_t needed = std::max({file, kind, charset, notes}) + 1;
    std::vector<CorpusPage> pages;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = Fields(line);
        // Rows with too few fields for every needed column are skipped without notice.
        if (fields.size() >= needed) {
            pages.push_back({fields[file], fields[kind], fields[charset], fields[notes]});
        }
    }
    return pages;
}

std::string ServedContentType(const CorpusPage& page) {
    // rfind from position 0 is a prefix test.
    const bool declaresNone = page.declaredCharset.rfind("(none", 0) == 0;
    const bool siteSentCharset = Lower(page.notes).find("http header") != std::string::npos;
    const std::string charset = CharsetOfBytes(page.declaredCharset);
    // "(none; no meta, bytes are UTF-8)" with notes mentioning "HTTP header" gives "text/html;
    // charset=utf-8". A declared charset, notes without that phrase, or no "bytes are" name each
    // give plain "text/html".
    if (declaresNone && siteSentCharset && !charset.empty()) {
        return "text/html; charset=" + charset;
    }
    return "text/html";
}

} // namespace quill::testing
