#pragma once
// Answers the modal windows an editor action brings up, as a user at the screen would.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

// Runs `action`; each modal window that comes up meanwhile goes to `answer`, which must close
// it. Answers the texts of the message boxes seen, in order.
inline std::vector<std::string> WithModals(const std::function<void()>& action,
                                           const std::function<void(QWidget*)>& answer) {
    std::vector<std::string> texts;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            texts.push_back(box->text().toStdString());
        answer(modal);
    });
    poll.start();
    action();
    return texts;
}

// Clicks `button` of a message box; any other dialog is cancelled.
inline void Press(QWidget* modal, QMessageBox::StandardButton button) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (QAbstractButton* chosen = box->button(button)) {
            chosen->click();
            return;
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}
