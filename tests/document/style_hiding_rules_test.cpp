/*
 * Checks which li rows StyleHidingRules hides for a given style sheet, covering the selector
 * subset it supports and the sheets it must reject. Each case builds a fresh page around the same
 * six-row list plus a seventh row in another list. It then compares the joined texts of the hidden
 * rows.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "document/element.h"
#include "document/html_document.h"
#include "document/style_hiding_rules.h"

namespace quill {
namespace {

// Six rows, numbered 1 to 6 in their text, in a list inside a box.
const char* const kRows = "<div class=\"box\" id=\"main\"><ul class=\"list wide\">"
                          "<li>1</li><li>2</li><li>3</li><li>4</li><li>5</li><li>6</li>"
                          "</ul></div><ul class=\"other\"><li>7</li></ul>";

// The texts of the rows the page's style hides, in order.
std::string HiddenRows(const std::string& style) {
    const HtmlDocument document("<html><head><style>" + style + "</style></head><body>" + kRows +
                                "</body></html>");
    const StyleHidingRules rules(document.root());
    std::string hidden;
    std::vector<const xmlNode*> pending{document.root()};
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        if (IsElementNamed(node, "li") && rules.hides(node)) {
            hidden += TextContent(node);
        }
        // Children go onto the stack last to first so they pop first to last. The walk is then
        // depth-first in document order, and the hidden texts come out ascending.
        for (const xmlNode* child = node->last; child != nullptr; child = child->prev) {
            if (IsElement(child)) {
                pending.push_back(child);
            }
        }
    }
    return hidden;
}

TEST(StyleHidingRulesTest, selectorsOfTheSubset_hideTheRowsTheyName) {
    struct Case {
        const char* style;
        const char* hidden;
    };
    // li:nth-child(1) also hides row 7, the first child of the other list. nth-last-child(3) among
    // six rows is row 4. ".box > li" hides nothing because the rows' parent is the ul, not the
    // box.
    const Case cases[] = {
        {".list li:nth-child(-n+2){display:none}", "12"},
        {"li:nth-child(1) { display : none }", "17"},
        {"li:nth-last-child(3){display:none}", "4"},
        {"#main li:nth-last-child(-n+2){display:none}", "56"},
        {".box>.list>li:nth-child(2n){visibility:hidden}", "246"},
        {"ul.list.wide li:nth-child(odd){display:none}", "135"},
        {"div li:nth-child(3), .other li {display:none}", "37"},
        {"*.list > li:nth-child(n+5){display:none}", "56"},
        // Rules that do not hide, and selectors outside the subset, hide nothing.
        {".list li:nth-child(1){display:block}", ""},
        {".list li:hover{display:none} .list + li{display:none} li[x]{display:none}", ""},
        {"@media (max-width:1px){li{display:none}} /* li{display:none} */", ""},
        {".box > li{display:none}", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HiddenRows(c.style), c.hidden) << c.style;
    }
}

TEST(StyleHidingRulesTest, brokenSheets_hideNothingAndEnd) {
    // Each malformed sheet must finish parsing and hide no row.
    for (const char* style : {"li:nth-child({display:none}", "}{{}}li{", ">li{display:none}",
                              "li>{display:none}", "li:nth-child(n-){}"}) {
        EXPECT_EQ(HiddenRows(style), "") << style;
    }
}

} // namespace
} // namespace quill
