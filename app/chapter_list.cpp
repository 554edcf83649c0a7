/*
 * Shows the chapters as a flat, single-selection report of three columns, with a check box in each
 * row's number cell. A delegate paints the cells and also finds the check indicator.
 * FillChapterList adds rows ticked and numbered from 1, and the row accessors address top-level
 * items by 0-based index. The event overrides keep the selection when the right button is pressed
 * over empty space, report only double-clicks that miss a check box, and let Space toggle the
 * selected row's tick.
 */
#include "chapter_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/controls.h"
#include "core/text_rules.h"
#include "grid_delegate.h"
#include "qt_text.h"

namespace quill {
namespace {

// Pixel widths of the number, title and status columns, in header order.
constexpr int kColumnWidths[kColumnCount] = {50, 200, 60};

bool IsRightPress(const QEvent* event) {
    // A double-click also counts as a press, so a quick second right click is still reported.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    return press && static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
}

// Cells follow the header order: 1-based number, title, then the pending status; each new row
// starts ticked.
QTreeWidgetItem* ChapterItem(int number, const Text& title) {
    auto* item = new QTreeWidgetItem(
        {ToQString(DecimalText(number)), ToQString(title), QStringLiteral("待下载")});
    item->setCheckState(kNumberColumn, Qt::Checked);
    return item;
}

} // namespace

ChapterList::ChapterList(QWidget* parent)
    : QTreeWidget(parent), m_delegate(new GridDelegate(this)) {
    setItemDelegate(m_delegate);
    setColumnCount(kColumnCount);
    setHeaderLabels({QStringLiteral("ID"), QStringLiteral("章节名称"), QStringLiteral("下载状态")});
    // Fixed, non-movable sections keep each column at its set width and in the order the cell
    // indices assume.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    for (int column = 0; column < kColumnCount; ++column) {
        setColumnWidth(column, kColumnWidths[column]);
    }
    // No tree decoration or expansion: every row is a top-level item, which the row accessors rely
    // on.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int ChapterList::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ChapterList::selectRow(int row) {
    const QModelIndex index = model()->index(row, kNumberColumn);
    // Covers -1 and any row past the end alike.
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    // The view scrolls to a new current row unless auto-scroll is off.
    const bool scrolls = hasAutoScroll();
    // Auto-scroll is restored right after, so only this programmatic selection skips the scroll.
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    setAutoScroll(scrolls);
}

bool ChapterList::rowTicked(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    // A row that does not exist reads as unticked.
    return item && item->checkState(kNumberColumn) == Qt::Checked;
}

void ChapterList::setRowTicked(int row, bool ticked) {
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setCheckState(kNumberColumn, ticked ? Qt::Checked : Qt::Unchecked);
    }
}

bool ChapterList::viewportEvent(QEvent* event) {
    if (!IsRightPress(event)) {
        return QTreeWidget::viewportEvent(event);
    }
    emit rightPressed();
    // Over the empty area the plain view would clear the selection, and the next right press
    // would find no row to copy.
    if (!indexAt(static_cast<const QMouseEvent*>(event)->position().toPoint()).isValid()) {
        // Accepting and returning true keeps the base view from ever seeing this press.
        event->accept();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

void ChapterList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The indicator is tested first: a left double-click on it only toggles the tick and is not
    // reported.
    const bool onCheckBox = onCheckIndicator(event->position().toPoint());
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && !onCheckBox) {
        emit doubleClickedSelection();
    }
}

void ChapterList::keyPressEvent(QKeyEvent* event) {
    // The plain view toggles a tick only while the number column is current.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        toggleSelectedTick();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool ChapterList::onCheckIndicator(const QPoint& point) {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        return false;
    }
    QStyleOptionViewItem option;
    // The option starts as the view's own item option and is then narrowed to the cell under the
    // point, so the delegate measures the indicator where it is drawn.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->onCheckIndicator(option, index, point);
}

void ChapterList::toggleSelectedTick() {
    const int row = selectedRow();
    if (row >= 0) {
        setRowTicked(row, !rowTicked(row));
    }
}

void FillChapterList(ChapterList& list, const TextArray& titles) {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(titles.size()));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Title i becomes a row numbered i + 1, so the first title shows "1".
        items.append(ChapterItem(static_cast<int>(i) + 1, titles[i]));
    }
    list.addTopLevelItems(items);
}

} // namespace quill
