/*
 * Checks that HtmlDocument parses loose markup into a tree the element helpers can query and copes
 * with an empty page. Also checks that IsHiddenByAttributes reads the hidden attribute and the
 * inline style.
 */
#include <gtest/gtest.h>
#include <string>

#include "document/element.h"
#include "document/html_document.h"

namespace quill {
namespace {

TEST(HtmlDocumentTest, tagSoup_givesATreeWithItsText) {
    // Unclosed head and paragraphs, as careless templates write them.
    const HtmlDocument document("<html><head><title>书名</title><body><div id=x><p>第一段<p>第二段"
                                "</div>");
    const xmlNode* div = FirstElementNamed(document.root(), "div");
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(AttributeValue(div, "id"), "x");
    // Both paragraphs land under the div even though their closing tags are missing.
    EXPECT_EQ(TextContent(div), "第一段第二段");
    // An absent attribute reads as an empty string.
    EXPECT_EQ(AttributeValue(div, "class"), "");
}

TEST(HtmlDocumentTest, emptyPage_hasNoRootAndNoCrash) {
    const HtmlDocument document("");
    EXPECT_EQ(document.root(), nullptr);
}

TEST(HtmlDocumentTest, hiddenMarkup_isTold) {
    struct Case {
        const char* markup;
        bool hidden;
    };
    const Case cases[] = {
        {"<div hidden>x</div>", true},
        {"<div style=\"color:red; DISPLAY : none\">x</div>", true},
        {"<div style=\"visibility:hidden\">x</div>", true},
        {"<div style=\"display:block\">x</div>", false},
        {"<div class=\"hidden-xs\">x</div>", false},
    };
    for (const Case& c : cases) {
        const HtmlDocument document(c.markup);
        const xmlNode* div = FirstElementNamed(document.root(), "div");
        ASSERT_NE(div, nullptr) << c.markup;
        EXPECT_EQ(IsHiddenByAttributes(div), c.hidden) << c.markup;
    }
}

} // namespace
} // namespace quill
