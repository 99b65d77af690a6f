#pragma once
// Working a modal dialog from a test: the act runs on the dialog once its modal loop shows it.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Lets `act` work on the next shown dialog of type T (it must end the dialog).
template <typename T>
void WhenShown(std::function<void(T&)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->isVisible()) {
                act(*dialog);
                return;
            }
        }
    });
}
