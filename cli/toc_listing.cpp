/*
 * Renders a table of contents as UTF-8 text, tab-separated or as JSON, numbering chapters from 1.
 */
#include "toc_listing.h"

#include <algorithm>

#include "core/codepage.h"
#include "json_text.h"

namespace quill::cli {
namespace {

std::string Field(const Text& gbk) {
    std::string utf8 = ConvertGbkToUtf8(gbk);
    std::replace_if(
        utf8.begin(), utf8.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return utf8;
}

std::size_t RowCount(const TableOfContents& toc) {
    // Rows stop at the shorter of the two lists, so an unmatched title or address is left out
    // rather than read out of range.
    return std::min(toc.titles.size(), toc.urls.size());
}

} // namespace

std::string TabSeparatedListing(const TableOfContents& toc) {
    std::string listing = Field(toc.bookTitle) + "\n";
    for (std::size_t i = 0; i < RowCount(toc); ++i) {
        listing +=
            std::to_string(i + 1) + "\t" + Field(toc.titles[i]) + "\t" + Field(toc.urls[i]) + "\n";
    }
    return listing;
}

std::string JsonListing(const TableOfContents& toc) {
    // complete is false exactly when toc exits with status 1.
    std::string json = "{\"title\": " + JsonString(ConvertGbkToUtf8(toc.bookTitle)) +
                       ", \"complete\": " + (toc.unreadPage == 0 ? "true" : "false") +
                       ", \"chapters\": [";
    for (std::size_t i = 0; i < RowCount(toc); ++i) {
        // Each row after the first is preceded by a comma, so the array has no trailing comma; an
        // empty list gives "[\n]".
        json += std::string(i == 0 ? "\n" : ",\n") + "  {\"number\": " + std::to_string(i + 1) +
                ", \"title\": " + JsonString(ConvertGbkToUtf8(toc.titles[i])) +
                ", \"url\": " + JsonString(ConvertGbkToUtf8(toc.urls[i])) + "}";
    }
    return json + "\n]}\n";
}

} // namespace quill::cli
