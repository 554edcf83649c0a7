/*
 * Text helpers for HTTP header blocks and cookie strings. Positions follow FindText's 1-based
 * convention, with -1 for not found, so each use as a std::string index subtracts one.
 * CookiesFromHeaders reduces each Set-Cookie line to its first name=value pair; MergeCookies
 * combines two cookie strings by name, newCookies' value winning.
 */
#include "header_text.h"

#include <algorithm>

#include "core/codepage.h"
#include "core/text_rules.h"
#include "regex/quote_marker.h"

namespace quill {
namespace {

int FindMarker(const Text& text, const Text& marker, int start, bool ignoreCase) {
    return ignoreCase ? FindTextIgnoreCase(text, marker, start) : FindText(text, marker, start);
}

// Every occurrence of `needle` removed, ASCII letter case ignored.
Text RemoveIgnoreCase(const Text& text, const Text& needle) {
    Text result;
    // done is the 1-based position just past the last removal. Example: removing "Set-Cookie:" (11
    // characters) from "Set-Cookie: a=1" finds it at 1, appends nothing, sets done to 12 and then
    // keeps " a=1".
    int done = 1;
    for (int at = FindTextIgnoreCase(text, needle); at != -1;
         at = FindTextIgnoreCase(text, needle, done)) {
        result.append(text, done - 1, at - done);
        done = at + static_cast<int>(needle.size());
    }
    if (static_cast<std::size_t>(done - 1) < text.size()) {
        result.append(text, done - 1, Text::npos);
    }
    return result;
}

// The first name=value pair a Set-Cookie line sets, without its attributes.
Text CookieOfLine(const Text& line) {
    if (!ContainsText(line, ";")) {
        return TrimText(RemoveIgnoreCase(line, "Set-Cookie:"));
    }
    // With attributes, the pair runs from the marker to the first semicolon; a line lacking
    // "Set-Cookie:" gives an empty piece, which JoinCookies drops.
    return TrimText(TextBetween(line, "Set-Cookie:", ";"));
}

Text WithoutSpaces(const Text& text) {
    // Drops ASCII spaces and the full-width space as code page 936 encodes it.
    return ReplaceText(ReplaceText(text, " ", ""), Gbk("　"), "");
}

bool IsDeleted(const Text& pair) {
    static const Text marker = "=deleted";
    return pair.size() >= marker.size() &&
           pair.compare(pair.size() - marker.size(), marker.size(), marker) == 0;
}

// Joins the non-empty pieces with "; "; an empty piece would send a malformed cookie.
Text JoinCookies(const TextArray& pieces) {
    TextArray kept;
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(kept),
                 [](const Text& piece) { return !piece.empty(); });
    return JoinTexts(kept, "; ");
}

} // namespace

Text TextBetween(const Text& text, const Text& left, const Text& right, int start,
                 bool ignoreCase) {
    const Text leftMarker = ExpandQuoteMarkers(left);
    const Text rightMarker = ExpandQuoteMarkers(right);
    const int found = FindMarker(text, leftMarker, start, ignoreCase);
    if (found == -1) {
        return {};
    }
    const int begin = found + static_cast<int>(leftMarker.size());
    const int end = FindMarker(text, rightMarker, begin, ignoreCase);
    if (end == -1) {
        return {};
    }
    // Example, with markers ExpandQuoteMarkers leaves as they are: "a[b]c" between "[" and "]"
    // gives found 2, begin 3, end 4, so one character from index 2, "b".
    return text.substr(begin - 1, end - begin);
}

Text TextAfterColon(const Text& text) {
    const int colon = FindText(text, ":");
    // A 1-based colon position used as a 0-based index starts just past the colon: "Host: x" gives
    // " x", trimmed to "x".
    return colon == -1 ? Text{} : TrimText(text.substr(colon));
}

Text CookiesFromHeaders(const Text& rawHeaders) {
    TextArray cookies;
    for (const Text& line : SplitText(rawHeaders, kCrLf)) {
        if (ContainsText(line, "Set-Cookie")) {
            cookies.push_back(CookieOfLine(line));
        }
    }
    return JoinCookies(cookies);
}

Text MergeCookies(Text& oldCookies, Text& newCookies) {
    // Both arguments are rewritten without spaces, and oldCookies also receives the merged result.
    oldCookies = WithoutSpaces(oldCookies);
    newCookies = WithoutSpaces(newCookies);
    TextArray pieces = SplitText(newCookies, ";");
    for (const Text& piece : SplitText(oldCookies, ";")) {
        if (!HasCookieName(pieces, CookieName(piece))) {
            pieces.push_back(piece);
        }
    }
    // Example: old "a=1; b=2", new "b=3; c=deleted" gives pieces b=3, c=deleted, a=1, then "b=3;
    // a=1"; an old c would vanish too, since the deleted c hid it.
    std::erase_if(pieces, IsDeleted);
    oldCookies = JoinDistinct(JoinCookies(pieces), "; ");
    return oldCookies;
}

Text CookieName(const Text& pair) {
    const int equals = FindText(pair, "=");
    return TrimText(equals == -1 ? pair : pair.substr(0, equals - 1));
}

bool HasCookieName(const TextArray& pieces, const Text& name) {
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const Text& piece) { return CookieName(piece) == name; });
}

Text JoinDistinct(const Text& text, const Text& separator) {
    TextArray kept;
    for (const Text& piece : SplitText(text, separator)) {
        if (FindInTextArray(kept, piece) == -1) {
            kept.push_back(piece);
        }
    }
    return JoinTexts(kept, separator);
}

int FindInTextArray(const TextArray& array, const Text& text) {
    const auto found = std::find(array.begin(), array.end(), text);
    // The index is 1-based, matching FindText.
    return found == array.end() ? -1 : static_cast<int>(found - array.begin()) + 1;
}

} // namespace quill
