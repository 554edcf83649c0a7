/*
 * Lets code on other threads read and change the window's controls without touching widgets off
 * their thread. Reads use copies of the address, the filter rules, the four check boxes and every
 * list row, all kept under one mutex and refreshed by the widgets' own signals on the window
 * thread. Writes are wrapped as functions. On the window thread they run at once; from any other
 * thread they queue and later run on the window thread in the order they were made. The
 * constructor takes the first copies, so readers see current values from the start.
 */
#include "qt_controls.h"

#include <algorithm>
#include <utility>

#include <QThread>

#include "chapter_list.h"
#include "edit_boxes.h"
#include "qt_text.h"
#include "timed_message.h"

namespace quill {
namespace {

template <typename Value> Value LockedRead(std::mutex& mutex, const Value& value) {
    std::lock_guard lock(mutex);
    return value;
}

template <typename Value> void LockedStore(std::mutex& mutex, Value& field, Value value) {
    std::lock_guard lock(mutex);
    field = std::move(value);
}

} // namespace

QtControls::QtControls(QWidget* window, const MainWidgets& widgets)
    : m_window(window), m_widgets(widgets) {
    // Each mirror also copies the present value once, because the signals only report later
    // changes.
    mirrorEditBoxes();
    mirrorCheckBoxes();
    mirrorList();
}

void QtControls::mirrorEditBoxes() {
    auto address = [this] {
        LockedStore(m_mutex, m_address, ToText(m_widgets.addressBox->text()));
    };
    auto rules = [this] {
        LockedStore(m_mutex, m_filterRules, ToTextLines(m_widgets.filterBox->toPlainText()));
    };
    connect(m_widgets.addressBox, &QLineEdit::textChanged, this, address);
    connect(m_widgets.filterBox, &QPlainTextEdit::textChanged, this, rules);
    address();
    rules();
}

void QtControls::mirrorCheckBoxes() {
    // Pairs each box with the field that mirrors it, so one loop connects all four.
    const std::pair<QCheckBox*, bool*> boxes[] = {{m_widgets.transcodeBox, &m_transcode},
                                                  {m_widgets.preprocessBox, &m_preprocess},
                                                  {m_widgets.filterEnableBox, &m_filterEnabled},
                                                  {m_widgets.utf8Box, &m_utf8}};
    for (const auto& entry : boxes) {
        QCheckBox* box = entry.first;
        bool* field = entry.second;
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool ticked) { LockedStore(m_mutex, *field, ticked); });
        LockedStore(m_mutex, *field, box->isChecked());
    }
}

void QtControls::mirrorList() {
    QAbstractItemModel* model = m_widgets.chapterList->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                // Only top-level rows are mirrored; an invalid parent means the rows belong to the
                // list itself.
                if (!parent.isValid()) {
                    insertRows(first, last);
                }
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid()) {
                    removeRows(first, last);
                }
            });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // A change may span several rows, and each row in the range is read again in full.
                if (!topLeft.parent().isValid()) {
                    refreshRows(topLeft.row(), bottomRight.row());
                }
            });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { rebuildRows(); });
    rebuildRows();
}

QtControls::Row QtControls::rowOfList(int row) const {
    Row mirrored;
    // A row missing from the list gives an unticked row with empty cells.
    if (const QTreeWidgetItem* item = m_widgets.chapterList->topLevelItem(row)) {
        mirrored.ticked = item->checkState(kNumberColumn) == Qt::Checked;
        for (int column = 0; column < kColumnCount; ++column) {
            mirrored.cells[column] = ToText(item->text(column));
        }
    }
    return mirrored;
}

void QtControls::insertRows(int first, int last) {
    std::vector<Row> inserted;
    // The rows are read from the widget before the lock is taken, so the lock covers only the
    // vector update.
    for (int row = first; row <= last; ++row) {
        inserted.push_back(rowOfList(row));
    }
    std::lock_guard lock(m_mutex);
    // Clamped, so an insertion past the mirror's end appends instead.
    const auto at = m_rows.begin() + std::min<std::size_t>(first, m_rows.size());
    m_rows.insert(at, std::make_move_iterator(inserted.begin()),
                  std::make_move_iterator(inserted.end()));
}

void QtControls::removeRows(int first, int last) {
    std::lock_guard lock(m_mutex);
    // Both ends are clamped: removing rows 3 to 9 from 5 mirrored rows erases only rows 3 and 4.
    const std::size_t begin = std::min<std::size_t>(first, m_rows.size());
    const std::size_t end = std::min<std::size_t>(last + 1, m_rows.size());
    m_rows.erase(m_rows.begin() + begin, m_rows.begin() + end);
}

void QtControls::refreshRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        Row mirrored = rowOfList(row);
        std::lock_guard lock(m_mutex);
        // A row outside the mirror is dropped rather than added.
        if (row >= 0 && row < static_cast<int>(m_rows.size())) {
            m_rows[row] = std::move(mirrored);
        }
    }
}

void QtControls::rebuildRows() {
    std::vector<Row> rows;
    const int count = m_widgets.chapterList->topLevelItemCount();
    for (int row = 0; row < count; ++row) {
        rows.push_back(rowOfList(row));
    }
    LockedStore(m_mutex, m_rows, std::move(rows));
}

Text QtControls::addressText() const {
    return LockedRead(m_mutex, m_address);
}

bool QtControls::transcodeTicked() const {
    return LockedRead(m_mutex, m_transcode);
}

bool QtControls::preprocessTicked() const {
    return LockedRead(m_mutex, m_preprocess);
}

bool QtControls::filterEnabled() const {
    return LockedRead(m_mutex, m_filterEnabled);
}

bool QtControls::utf8Ticked() const {
    return LockedRead(m_mutex, m_utf8);
}

Text QtControls::filterRules() const {
    return LockedRead(m_mutex, m_filterRules);
}

int QtControls::rowCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_rows.size());
}

bool QtControls::rowTicked(int row) const {
    std::lock_guard lock(m_mutex);
    // Out-of-range rows read as unticked, just as missing rows do in the list.
    return row >= 0 && row < static_cast<int>(m_rows.size()) && m_rows[row].ticked;
}

Text QtControls::cellText(int row, int column) const {
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 || column >= kColumnCount) {
        // An out-of-range row or column gives empty text.
        return {};
    }
    return m_rows[row].cells[column];
}

void QtControls::write(std::function<void()> write) {
    if (QThread::currentThread() == thread()) {
        write();
        return;
    }
    // Widgets belong to the window's thread. The writes travel under our own lock, so they
    // keep their order and a dropped notification (this object gone) drops them with it.
    std::lock_guard lock(m_pendingMutex);
    m_pendingWrites.push_back(std::move(write));
    // Only the write that finds the queue empty posts the call; later ones join the same batch, so
    // three writes in a row post once and run together.
    if (m_pendingWrites.size() == 1) {
        QMetaObject::invokeMethod(this, "applyPendingWrites", Qt::QueuedConnection);
    }
}

void QtControls::applyPendingWrites() {
    std::vector<std::function<void()>> writes;
    {
        std::lock_guard lock(m_pendingMutex);
        // The queue is swapped out under the lock and run outside it, so a write made while the
        // batch runs starts a new queue and posts a new call.
        writes.swap(m_pendingWrites);
    }
    for (const std::function<void()>& write : writes) {
        write();
    }
}

void QtControls::setCellText(int row, int column, const Text& text) {
    write([this, row, column, text] {
        QTreeWidgetItem* item = m_widgets.chapterList->topLevelItem(row);
        // The item and column are checked when the write runs, because the row may be gone by
        // then.
        if (item && column >= 0 && column < kColumnCount) {
            item->setText(column, ToQString(text));
        }
    });
}

void QtControls::setCaptionNow(Caption caption, const QString& text) {
    switch (caption) {
    case Caption::ParseButton:
        // Each case returns the setter's void result, so no case falls through.
        return m_widgets.parseButton->setText(text);
    case Caption::DownloadButton:
        return m_widgets.downloadButton->setText(text);
    case Caption::ListLabel:
        return m_widgets.listLabel->setText(text);
    case Caption::ContentLabel:
        return m_widgets.contentLabel->setText(text);
    case Caption::WorkerLabel:
        return m_widgets.workerLabel->setText(text);
    }
}

void QtControls::setCaption(Caption caption, const Text& text) {
    write([this, caption, text] { setCaptionNow(caption, ToQString(text)); });
}

void QtControls::setTimerPeriod(int milliseconds) {
    write([this, milliseconds] {
        // A positive period starts or restarts the timer; zero or less stops it.
        if (milliseconds > 0) {
            m_widgets.progressTimer->start(milliseconds);
        } else {
            m_widgets.progressTimer->stop();
        }
    });
}

void QtControls::setBatchCommandsEnabled(bool enabled) {
    write([this, enabled] {
        // Only these three buttons change; the list buttons and the other controls keep their
        // state.
        m_widgets.parseButton->setEnabled(enabled);
        m_widgets.reverseButton->setEnabled(enabled);
        m_widgets.downloadButton->setEnabled(enabled);
    });
}

void QtControls::showTimedMessage(const Text& text, const Text& caption, int milliseconds) {
    write([this, text, caption, milliseconds] {
        // Goes through write like every other widget change, so the message opens on the window
        // thread.
        OpenTimedMessage(m_window, ToQString(text), ToQString(caption), milliseconds);
    });
}

} // namespace quill
