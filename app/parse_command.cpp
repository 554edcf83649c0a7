/*
 * Handles the parse command. It checks the address, empties the list and the chapter arrays, and
 * collects the table of contents while the window keeps painting. It then fills the list, shows
 * the stored rows and reports on the label whether every page was read. If the check fails, it
 * opens a timed warning instead and clears the address box when the warning closes.
 */
#include "chapter_list.h"
#include "core/codepage.h"
#include "core/text_rules.h"
#include "edit_boxes.h"
#include "main_window.h"
#include "timed_message.h"
#include "toc/table_of_contents.h"
#include "window_job.h"

namespace quill {
namespace {

bool LooksLikeAddress(const Text& address) {
    // This is only a loose check: any non-empty text that contains "http" anywhere passes.
    return !address.empty() && ContainsText(address, "http");
}

// A list that a page broke off says which page could not be read.
Text ListCaption(const Text& bookTitle, int unreadPage) {
    // Zero means every page of the table was read.
    if (unreadPage == 0) {
        return bookTitle + Gbk("--章节列表获取完毕！");
    }
    return bookTitle + Gbk("--章节列表不完整，第") + DecimalText(unreadPage) + Gbk("页读取失败！");
}

} // namespace

void MainWindow::ParseTableOfContents() {
    const Text address = m_controls.addressText();
    if (!LooksLikeAddress(address)) {
        warnAboutAddress();
        return;
    }
    // The list and both arrays are emptied together, so no row or index still points into the
    // previous book.
    m_widgets.chapterList->clear();
    m_state.ChapterTitles.clear();
    m_state.ChapterUrls.clear();
    m_controls.setCaption(Caption::ParseButton, Gbk("解析中"));
    m_controls.setCaption(Caption::ListLabel, Gbk("章节列表"));

    TableOfContents contents;
    RunKeepingWindowPainted(
        [&contents, &address, this] { contents = CollectTableOfContents(address, m_controls); });
    // Read before the move below, which hands the contents over to the shared state.
    const int unreadPage = contents.unreadPage;
    AdoptTableOfContents(m_state, std::move(contents), address);
    FillChapterList(*m_widgets.chapterList, m_state.ChapterTitles);
    ShowStoredRows(m_download);
    m_controls.setCaption(Caption::ListLabel, ListCaption(m_state.BookTitle, unreadPage));
    m_controls.setCaption(Caption::ParseButton, Gbk("目录解析"));
    // Starts the progress timer with its fixed period.
    m_controls.setTimerPeriod(kProgressPeriodMilliseconds);
}

void MainWindow::warnAboutAddress() {
    QMessageBox* box = OpenTimedMessage(this, QStringLiteral("请输入章节目录地址！"),
                                        QStringLiteral("提示："), kTimedMessageMilliseconds);
    connect(box, &QDialog::finished, m_widgets.addressBox, &QLineEdit::clear);
}

} // namespace quill
