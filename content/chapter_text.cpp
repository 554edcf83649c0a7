#include "content/chapter_text.h"

#include <cstddef>

#include "content/continuation_link.h"
#include "content/filter_rules.h"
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
    page = ReplaceText(std::move(page), "</script></div></div>", " ");
    page = ReplaceText(std::move(page), "></div>", " ");
    page = ReplaceText(std::move(page), "</div>\r\n<table", "");
    return ReplaceText(std::move(page), "</table>\r\n</div>", "");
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

// Whether the first page's markup may differ from the page as read, so that its searches need
// the markup converted anew.
bool FirstPageMayChange(const PageDecoder& decode, bool rewriteContinueButton) {
    return decode.utfPage || decode.controls.transcodeTicked() ||
           decode.controls.preprocessTicked() || rewriteContinueButton;
}

// The chosen blocks of every page of the chapter, each followed by CR LF; nothing when a page
// could not be read. Each page is converted for the engine once, and every search over it
// shares that subject.
std::optional<Text> CollectBlocks(const SharedState& state, const Controls& controls, int row,
                                  bool rewriteContinueButton, const PageSource& pages) {
    PageChain chain(kMaxPagesPerChapter);
    chain.admit(state.ChapterUrls[row]);
    Text read = pages(state.ChapterUrls[row]);
    if (read.empty()) {
        return std::nullopt;
    }
    // Pages are moved from step to step: a page may be tens of megabytes.
    Subject page(std::move(read));
    const PageDecoder decode{controls, HasUtfCharset(page)};
    if (FirstPageMayChange(decode, rewriteContinueButton)) {
        page = Subject(FirstPageMarkup(decode(page.ToText()), controls, rewriteContinueButton));
    }
    Text collected;
    for (;;) {
        collected += ChooseMainBlock(page) + kCrLf;
        Text link = FindContinuationLink(page);
        if (link.empty() || LeadsIntoNextRow(state, row, link)) {
            return collected;
        }
        const Text address = ResolveLink(link, state.SiteRoot, controls.addressText());
        if (!chain.admit(address)) {
            return collected;
        }
        read = pages(address);
        if (read.empty()) {
            return std::nullopt;
        }
        page = Subject(decode(std::move(read)));
    }
}

// The text stays converted through the cleanup and the filter rules, and comes back once.
std::optional<Subject> CleanedChapter(const SharedState& state, const Controls& controls, int row,
                                      bool rewriteContinueButton, const PageSource& pages) {
    if (row < 0 || static_cast<std::size_t>(row) >= state.ChapterUrls.size()) {
        return Subject(Text());
    }
    std::optional<Text> blocks = CollectBlocks(state, controls, row, rewriteContinueButton, pages);
    if (!blocks) {
        return std::nullopt;
    }
    return HtmlToLines(std::move(*blocks));
}

} // namespace

std::optional<Text> ExtractChapterText(const SharedState& state, const Controls& controls, int row,
                                       bool rewriteContinueButton, const PageSource& pages) {
    std::optional<Subject> text =
        CleanedChapter(state, controls, row, rewriteContinueButton, pages);
    if (!text) {
        return std::nullopt;
    }
    if (controls.filterEnabled()) {
        *text = ApplyFilterRules(*text, controls);
    }
    return text->ToText();
}

std::optional<Text> ExtractUnfilteredChapterText(const SharedState& state, const Controls& controls,
                                                 int row, const PageSource& pages) {
    std::optional<Subject> text = CleanedChapter(state, controls, row, false, pages);
    if (!text) {
        return std::nullopt;
    }
    return text->ToText();
}

} // namespace quill
