/*
 * Pulls a target address out of an onclick script: only the first occurrence of each opener name
 * is looked at, and the quoted text after its "(" or "=" is returned.
 */
#include "toc/clicked_address.h"

#include <cctype>

namespace quill {
namespace {

const char* const kOpeners[] = {"window.open", "location.href", "location.assign", "location"};

void SkipSpaces(std::string_view& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
}

// The quoted text at the start of `text`, after an optional "(" or "=".
std::string QuotedArgument(std::string_view text) {
    SkipSpaces(text);
    if (text.empty() || (text.front() != '(' && text.front() != '=')) {
        return {};
    }
    text.remove_prefix(1);
    SkipSpaces(text);
    if (text.empty() || (text.front() != '\'' && text.front() != '"')) {
        return {};
    }
    const char quote = text.front();
    text.remove_prefix(1);
    // The argument ends at the first quote matching the opening one; with no closing quote the
    // result is empty.
    const std::size_t end = text.find(quote);
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end));
}

} // namespace

std::string ClickedAddress(std::string_view onclick) {
    for (const char* opener : kOpeners) {
        const std::size_t at = onclick.find(opener);
        if (at == std::string_view::npos) {
            continue;
        }
        std::string address = QuotedArgument(onclick.substr(at + std::string_view(opener).size()));
        // An empty result moves on to the next opener; for example, window.open('/b/3.html')
        // yields "/b/3.html".
        if (!address.empty()) {
            return address;
        }
    }
    return {};
}

} // namespace quill
