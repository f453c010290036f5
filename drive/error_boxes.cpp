// SPDX-License-Identifier: MIT
#include "drive/error_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Runs action while a zero-interval timer records, inspects and closes the message box that is the
// active modal widget. The timer fires inside the box's own event loop, which is what lets a
// blocking action return.
std::vector<SeenErrorBox> CaptureErrorBoxes(const std::function<void()>& action,
                                            const std::function<void(QMessageBox&)>& inspect) {
    std::vector<SeenErrorBox> seen;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&seen, &inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        SeenErrorBox entry;
        entry.caption = box->windowTitle().toStdString();
        entry.text = box->text().toStdString();
        entry.errorIcon = box->icon() == QMessageBox::Critical;
        entry.buttonCount = static_cast<int>(box->buttons().size());
        entry.okButton = box->button(QMessageBox::Ok) != nullptr;
        // Stored before inspect runs, so what inspect changes in the box does not reach the entry.
        seen.push_back(entry);
        if (inspect) {
            inspect(*box);
        }
        box->done(QMessageBox::Ok);
    });
    watcher.start();
    action();
    watcher.stop();
    return seen;
}
