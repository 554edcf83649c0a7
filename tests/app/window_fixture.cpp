/*
 * Builds a main window for tests and tears it down again. Shared state is initialized, the window
 * is created over an output directory chosen from the run directory, then shown, and the fixture
 * waits for it to become active. The destructor destroys the window before freeing the state it
 * was built over. setChapters fills the state arrays and the list the way a parse does. The
 * remaining helpers compute points in the list's viewport and click named buttons.
 */
#include "window_fixture.h"

#include <QPushButton>
#include <QTest>

#include "download/output_directory.h"

namespace quill::testing {

// An empty run directory makes the constructor fall back to the fixture's own temporary directory.
WindowFixture::WindowFixture() : WindowFixture(QString()) {}

WindowFixture::WindowFixture(const QString& runDirectory) {
    InitSharedState(m_state);
    // m_runDirectory is a member constructed before this body, so its path exists when it is
    // chosen.
    const QString run = runDirectory.isEmpty() ? m_runDirectory.path() : runDirectory;
    m_window = std::make_unique<MainWindow>(m_state, ChooseOutputDirectory(run.toStdString(), {}));
    m_window->show();
    m_window->activateWindow();
    // Records whether activation happened within Qt Test's wait. The clipboard tests check this
    // before clicking through the X server.
    m_active = QTest::qWaitForWindowActive(m_window.get());
}

WindowFixture::~WindowFixture() {
    // The window was built over m_state, so it must go before the state is freed.
    m_window.reset();
    FreeSharedState(m_state);
}

void WindowFixture::setChapters(const TextArray& titles, const TextArray& urls) {
    m_state.ChapterTitles = titles;
    m_state.ChapterUrls = urls;
    // Clearing first keeps the new rows from being appended to earlier ones.
    list()->clear();
    FillChapterList(*list(), titles);
}

QPoint WindowFixture::rowPoint(int row) const {
    // Uses the title column's visual rectangle, in viewport coordinates as the mouse helpers
    // expect.
    return list()->visualRect(list()->model()->index(row, kTitleColumn)).center();
}

QPoint WindowFixture::belowRows() const {
    // x is 100 and y is 5 pixels above the viewport's bottom. This point lies below the rows only
    // while the rows do not fill the viewport.
    return QPoint(100, list()->viewport()->height() - 5);
}

void WindowFixture::clickButton(const char* name) const {
    QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
}

} // namespace quill::testing
