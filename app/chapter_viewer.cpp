#include "chapter_list.h"
#include "content/chapter_text.h"
#include "content/text_cleanup.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "edit_boxes.h"
#include "main_window.h"
#include "qt_text.h"
#include "window_job.h"

namespace quill {
namespace {

// The chapter's pages read from the web, counting them: when the chapter cannot be read whole,
// the last page asked for is the one that failed.
struct CountedPages {
    int count = 0;
    Text lastAddress;

    PageSource source() {
        return [this, web = WebPages()](const Text& address) {
            ++count;
            lastAddress = address;
            return web(address);
        };
    }
};

Text UnreadPageLine(const CountedPages& pages) {
    return Gbk("本章第") + DecimalText(pages.count) + Gbk("页读取失败（") + pages.lastAddress +
           Gbk("），“上一章”“下一章”仍可使用。");
}

} // namespace

void MainWindow::ShowChapter(int row) {
    // A row without a chapter can only come from a list out of step with the arrays.
    if (row < 0 || row >= static_cast<int>(m_state.ChapterTitles.size())) {
        return;
    }
    m_controls.setCaption(Caption::ListLabel, Gbk("章节列表"));
    m_controls.setCaption(Caption::ContentLabel, Gbk("章节内容加载中。。。"));
    m_widgets.contentBox->clear();

    CountedPages pages;
    std::optional<Text> text;
    RunKeepingWindowPainted([&text, &pages, row, this] {
        text = ExtractChapterText(m_state, m_controls, row, true, pages.source());
    });
    const Text& title = m_state.ChapterTitles[row];
    if (!text) {
        m_widgets.contentBox->setPlainText(ToQString(UnreadPageLine(pages)));
        m_controls.setCaption(Caption::ContentLabel, title + Gbk("--加载失败！"));
        return;
    }
    m_widgets.contentBox->setPlainText(ToQStringLines(WithTitleLine(title, *text)));
    m_controls.setCaption(Caption::ContentLabel, title + Gbk("--加载完毕！"));
}

void MainWindow::showSelectedChapter() {
    const int row = m_widgets.chapterList->selectedRow();
    if (row < 0) {
        return;
    }
    m_state.CurrentChapter = row;
    ShowChapter(row);
}

void MainWindow::showPreviousChapter() {
    if (m_state.CurrentChapter <= 0) {
        return;
    }
    --m_state.CurrentChapter;
    m_widgets.chapterList->selectRow(m_state.CurrentChapter);
    ShowChapter(m_state.CurrentChapter);
}

void MainWindow::showNextChapter() {
    if (m_state.CurrentChapter >= static_cast<int>(m_state.ChapterTitles.size()) - 1) {
        return;
    }
    ++m_state.CurrentChapter;
    m_widgets.chapterList->selectRow(m_state.CurrentChapter);
    ShowChapter(m_state.CurrentChapter);
}

} // namespace quill
