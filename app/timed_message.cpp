/*
 * Builds a message box that closes itself: Chinese button labels, deletion once closed, and a
 * single-shot timer that closes it as Cancel.
 */
#include "timed_message.h"

#include <QPushButton>
#include <QTimer>

namespace quill {

QMessageBox* OpenTimedMessage(QWidget* owner, const QString& text, const QString& caption,
                              int milliseconds) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, caption, text,
                                QMessageBox::Ok | QMessageBox::Cancel, owner);
    // Chinese whatever the system's locale, like every other caption of the window.
    box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (milliseconds > 0) {
        // The box is the timer's context, so if the user closes it first and it is deleted, the
        // pending call is dropped.
        QTimer::singleShot(milliseconds, box, [box] { box->done(QMessageBox::Cancel); });
    }
    // open() returns at once, unlike exec().
    box->open();
    return box;
}

} // namespace quill
