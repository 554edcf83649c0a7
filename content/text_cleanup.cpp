#include "content/text_cleanup.h"

#include <string_view>
#include <utility>
#include <vector>

#include "content/character_references.h"
#include "content/delete_matches.h"
#include "core/codepage.h"
#include "core/text_rules.h"

namespace quill {
namespace {

using Replacement = std::pair<Text, Text>;

// Order matters: "<br><br>" must become one line break before a lone "<br>" can be taken as
// the start of "<br>　　".
const std::vector<Replacement>& MarkupReplacements() {
    static const std::vector<Replacement> replacements{
        {"<br><br>", kCrLf}, // first: one break where the page has two
        {Gbk("<br>　　"), kCrLf},
        {"<br/><br/>", kCrLf},
        {"<br />", ""},
        {"<br/>", ""},
        {"&nbsp;", ""},
        {"p&amp;gt;", ""},
        {"<p>", kCrLf},
        {"</p>", kCrLf},
        {"&lt;", ""},
        {"/br&gt;", ""},
    };
    return replacements;
}

Text ReplaceMarkup(Text text) {
    for (const auto& [from, to] : MarkupReplacements()) {
        text = ReplaceText(std::move(text), from, to);
    }
    return text;
}

bool StartsWithLineBreak(const Text& text) {
    return text.compare(0, 2, kCrLf) == 0;
}

bool EndsWithLineBreak(const Text& text) {
    return text.size() >= 2 && text.compare(text.size() - 2, 2, kCrLf) == 0;
}

Text WithoutOuterLineBreaks(Text text) {
    if (StartsWithLineBreak(text)) {
        text.erase(0, 2);
    }
    if (EndsWithLineBreak(text)) {
        text.erase(text.size() - 2);
    }
    return text;
}

Subject WithoutBlankLines(Text text) {
    static const FixedPattern blankLine(R"(\n\s*\r)");
    return DeleteMatches(blankLine, Subject(WithoutOuterLineBreaks(std::move(text))));
}

} // namespace

Text HtmlToText(Text text) {
    return HtmlToLines(std::move(text)).ToText();
}

// References are decoded last: a decoded "&lt;" must not be taken for markup.
Subject HtmlToLines(Text text) {
    static const FixedPattern tag(R"(<[\w\s\.=\-,:;%"'/\(\)]+>)");
    Subject lines = DeleteMatches(tag, WithoutBlankLines(ReplaceMarkup(std::move(text))));
    if (lines.Utf8().find('&') == std::string_view::npos) {
        return lines;
    }
    return Subject(DecodeCharacterReferences(lines.ToText()));
}

Text RemoveBlankLines(Text text) {
    return WithoutBlankLines(std::move(text)).ToText();
}

Text WithTitleLine(const Text& title, const Text& text) {
    if (FindText(text, title) != -1) {
        return text;
    }
    return title + kCrLf + text;
}

} // namespace quill
