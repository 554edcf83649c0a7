/*
 * Table-driven tests for three cleanup steps on GBK text: HtmlToText turns markup into CR LF
 * lines, RemoveBlankLines collapses blank lines, and WithTitleLine puts a title line before a text
 * that lacks it. The first two share ConvertCase and CaseName, while WithTitleLine has its own
 * TitleCase row. Several HtmlToText rows pass only for one order of its steps: entities removed,
 * blank lines collapsed, tags deleted, then references decoded.
 */
#include <gtest/gtest.h>

#include "content/text_cleanup.h"
#include "core/codepage.h"

namespace quill {
namespace {

struct ConvertCase {
    const char* name;
    Text input;
    // Expected bytes exactly: line breaks are CR LF, and non-ASCII text goes through Gbk so that
    // both sides are in code page 936.
    Text output;
};

std::ostream& operator<<(std::ostream& out, const ConvertCase& c) {
    return out << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<ConvertCase>& info) {
    return info.param.name;
}

class HtmlToTextTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(HtmlToTextTest, markup_givesPlainTextLines) {
    EXPECT_EQ(HtmlToText(GetParam().input), GetParam().output);
}

// Break handling is case-sensitive: only lower-case <br> pairs become a line break, while <BR> is
// removed as an ordinary tag. Tags holding "!", "?", "#" or a non-ASCII character are left in
// place, as the comment, link and Han rows show. A reference to a character that code page 936
// lacks becomes "?".
INSTANTIATE_TEST_SUITE_P(
    Table, HtmlToTextTest,
    ::testing::Values(
        ConvertCase{"empty", "", ""},
        ConvertCase{"doubleBreakBeforeIndentedBreak", Gbk("x<br><br>　　y"), Gbk("x\r\n　　y")},
        ConvertCase{"indentedBreak", Gbk("x<br>　　y"), "x\r\ny"},
        ConvertCase{"capitalBreaksDeletedNotBroken", "x<BR><BR>y", "xy"},
        ConvertCase{"loneBreakJoins", "x<br>y", "xy"},
        ConvertCase{"spacedSelfClosingBreak", "x<br />y", "xy"},
        ConvertCase{"selfClosingBreak", "x<br/>y", "xy"},
        ConvertCase{"doubleSelfClosingBreak", "x<br/><br/>y", "x\r\ny"},
        ConvertCase{"paragraphs", "<p>a</p><p>b</p>", "a\r\nb"},
        ConvertCase{"runOfBreaksCollapses", "x<br><br><br><br><br><br>y", "x\r\ny"},
        ConvertCase{"entitiesDecoded", "a&amp;b&quot;c&gt;d", "a&b\"c>d"},
        // Decoded after the tags are gone, a written "<p>" stays text; decoded once, "&amp;lt;"
        // is the text "&lt;".
        ConvertCase{"referencesDecodedLast", "&#60;p&#62;x&amp;lt;", "<p>x&lt;"},
        ConvertCase{"numericReferences", "&#x725B;&#29275;&hellip;", Gbk("牛牛…")},
        ConvertCase{"characterOutsideCodePage936", "a&#128512;b", "a?b"},
        ConvertCase{"unknownOrBrokenReferencesStay", "&foo;&#xZZ;&#0;&amp", "&foo;&#xZZ;&#0;&amp"},
        ConvertCase{"entitiesRemoved", "a&nbsp;b&lt;cp&amp;gt;d/br&gt;e", "abcde"},
        // Removing "&nbsp;" first leaves an "&lt;" for the later replacement.
        ConvertCase{"spaceRemovedBeforeLessThan", "x&l&nbsp;t;y", "xy"},
        ConvertCase{"breakRemovedBeforeParagraph", "a<<br/>p>b", "a\r\nb"},
        ConvertCase{"tagsDeleted", "a<div class=\"c\" style='w:1%;'>b</div>c", "abc"},
        ConvertCase{"tagSpanningLines", "a<div\r\nid=x>b", "ab"},
        ConvertCase{"commentKept", "a<!-- x -->b", "a<!-- x -->b"},
        ConvertCase{"queryLinkKept", "<a href=\"/r?id=1\">x</a>", "<a href=\"/r?id=1\">x"},
        ConvertCase{"anchorLinkKept", "<a href=\"#top\">x</a>", "<a href=\"#top\">x"},
        ConvertCase{"hanInTagKept", Gbk("<span title=中>x"), Gbk("<span title=中>x")},
        // Blank lines go before tags do, so a line that held a tag stays as an empty line.
        ConvertCase{"tagLineLeftEmpty", "a\r\n<div>\r\nb", "a\r\n\r\nb"},
        ConvertCase{"lineBreaksAtBothEndsDropped", "\r\n<div>a</div>\r\n", "a"}),
    CaseName);

// Only CR LF pairs count as line breaks; lone LFs and the ideographic space are line text here.
class RemoveBlankLinesTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(RemoveBlankLinesTest, runsOfLineBreaks_areCollapsed) {
    EXPECT_EQ(RemoveBlankLines(GetParam().input), GetParam().output);
}

// A blank line is empty or holds ASCII white space only. At most one line break survives at each
// end, so "\r\n\r\n" and a lone "\r\n" both come out empty.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoveBlankLinesTest,
    ::testing::Values(
        ConvertCase{"empty", "", ""}, ConvertCase{"loneLineBreak", "\r\n", ""},
        ConvertCase{"twoLineBreaks", "\r\n\r\n", ""},
        ConvertCase{"oneLeadingAndOneTrailingOnly", "\r\n\r\n\r\na\r\n\r\n\r\n", "\r\na\r\n"},
        ConvertCase{"blankLine", "a\r\n\r\nb", "a\r\nb"},
        ConvertCase{"whiteSpaceLines", "a\r\n \t\r\n  \r\nb", "a\r\nb"},
        ConvertCase{"trailingSpaceOfTextLineStays", "a  \r\n\r\nb", "a  \r\nb"},
        ConvertCase{"loneLineFeedsStay", "a\n\nb", "a\n\nb"},
        // The engine's \s is ASCII: a line of ideographic spaces is text.
        ConvertCase{"ideographicSpaceLineStays", Gbk("a\r\n　\r\nb"), Gbk("a\r\n　\r\nb")}),
    CaseName);

struct TitleCase {
    const char* name;
    Text title;
    Text text;
    // The title line followed by the text, or the text alone when it already holds the title.
    Text shown;
};

std::ostream& operator<<(std::ostream& out, const TitleCase& c) {
    return out << c.name;
}

class WithTitleLineTest : public ::testing::TestWithParam<TitleCase> {};

// Any occurrence of the title keeps the text unchanged, not only one at its start. The match is
// case-sensitive and must fall on character boundaries.
TEST_P(WithTitleLineTest, text_getsItsTitleLineOnlyWhenMissing) {
    EXPECT_EQ(WithTitleLine(GetParam().title, GetParam().text), GetParam().shown);
}

// With an empty title, "text" comes back unchanged, but an empty text still gains "\r\n". An empty
// title therefore counts as found only in a non-empty text.
INSTANTIATE_TEST_SUITE_P(
    Table, WithTitleLineTest,
    ::testing::Values(
        TitleCase{"missing", Gbk("第一章"), Gbk("正文"), Gbk("第一章\r\n正文")},
        TitleCase{"atStart", Gbk("第一章"), Gbk("第一章\r\n正文"), Gbk("第一章\r\n正文")},
        TitleCase{"inside", Gbk("第一章"), Gbk("正文第一章正文"), Gbk("正文第一章正文")},
        TitleCase{"caseDiffers", "Chapter", "chapter one", "Chapter\r\nchapter one"},
        // D0 CE spans the two characters 中 (D6 D0) and 文 (CE C4): not an occurrence.
        TitleCase{"straddlesCharacters", "\xD0\xCE", Gbk("中文"), "\xD0\xCE\r\n" + Gbk("中文")},
        TitleCase{"emptyTitle", "", "text", "text"},
        TitleCase{"emptyText", "title", "", "title\r\n"}, TitleCase{"bothEmpty", "", "", "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quill
