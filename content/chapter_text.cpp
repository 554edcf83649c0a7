#include "content/chapter_text.h"

#include <cstddef>

#include "content/continuation_link.h"
#include "content/main_block.h"
#include "content/text_cleanup.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "web/charset.h"
#include "web/links.h"
#include "web/page_chain.h"

namespace quill {
namespace {

// Far beyond any real chapter; only a runaway chain of distinct addresses gets here.
constexpr std::size_t kMaxPagesPerChapter = 200;

// Page layouts whose div close tags would cut the text block short.
Text Preprocess(Text page) {
    page = ReplaceText(page, "</script></div></div>", " ");
    page = ReplaceText(page, "></div>", " ");
    page = ReplaceText(page, "</div>\r\n<table", "");
    return ReplaceText(page, "</table>\r\n</div>", "");
}

// Turns a continue-reading button into a link the next-page pattern recognises.
Text RewriteContinueButton(const Text& page) {
    return ReplaceText(page, Gbk(" class=\"ldgbtn\">本章未完点击此处继续阅读"), Gbk(">下一页"));
}

bool IsLastRow(const SharedState& state, int row) {
    return static_cast<std::size_t>(row) + 1 == state.ChapterUrls.size();
}

bool LeadsIntoNextRow(const SharedState& state, int row, const Text& link) {
    return !IsLastRow(state, row) && FindText(state.ChapterUrls[row + 1], link) != -1;
}

// The charset decision of a chapter's first page holds for all of its pages; 转码 is read
// anew for each page.
struct PageDecoder {
    const Controls& controls;
    bool utfPage;

    Text operator()(Text page) const {
        return DecodePage(std::move(page), utfPage, controls.transcodeTicked());
    }
};

Text FirstPageMarkup(Text page, const Controls& controls, bool rewriteContinueButton) {
    if (controls.preprocessTicked()) {
        page = Preprocess(std::move(page));
    }
    return rewriteContinueButton ? RewriteContinueButton(page) : page;
}

// The chosen blocks of every page of the chapter, each followed by CR LF; nothing when a page
// could not be read.
std::optional<Text> CollectBlocks(const SharedState& state, const Controls& controls, int row,
                                  bool rewriteContinueButton, const BackoffWait& wait) {
    PageChain chain(kMaxPagesPerChapter);
    chain.admit(state.ChapterUrls[row]);
    Text page = ReadPage(state.ChapterUrls[row], wait);
    if (page.empty()) {
        return std::nullopt;
    }
    // Pages are moved from step to step: a page may be tens of megabytes.
    const PageDecoder decode{controls, HasUtfCharset(page)};
    page = FirstPageMarkup(decode(std::move(page)), controls, rewriteContinueButton);
    Text collected;
    for (;;) {
        collected += ChooseMainBlock(page) + "\r\n";
        Text link = FindContinuationLink(page);
        if (link.empty() || LeadsIntoNextRow(state, row, link)) {
            return collected;
        }
        const Text address = ResolveLink(link, state.SiteRoot, controls.addressText());
        if (!chain.admit(address)) {
            return collected;
        }
        page = ReadPage(address, wait);
        if (page.empty()) {
            return std::nullopt;
        }
        page = decode(std::move(page));
    }
}

} // namespace

std::optional<Text> ExtractChapterText(const SharedState& state, const Controls& controls, int row,
                                       bool rewriteContinueButton, const BackoffWait& wait) {
    if (row < 0 || static_cast<std::size_t>(row) >= state.ChapterUrls.size()) {
        return Text();
    }
    std::optional<Text> blocks = CollectBlocks(state, controls, row, rewriteContinueButton, wait);
    if (!blocks) {
        return std::nullopt;
    }
    Text text = HtmlToText(std::move(*blocks));
    if (controls.filterEnabled()) {
        text = ApplyFilterRules(text, controls);
    }
    return text;
}

} // namespace quill
