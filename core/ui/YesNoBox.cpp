#include "core/ui/YesNoBox.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include "core/files/YesNoQuestion.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"

namespace {

// The file layer names no window: its question belongs to the window the user works in, the
// modal one in front (a copy's progress) or else the active one.
QWidget* WindowInFront() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

bool Ask(QWidget* owner, const std::string& text, const std::string& caption) {
    return zel::ZelMessageBox(owner, text, caption, MB_YESNO | MB_ICONWARNING | MB_TOPMOST) == IDYES;
}

}  // namespace

void AskYesNoInTheSuitesBox() {
    SetYesNoAnswerer([](const std::string& text, const std::string& caption) {
        // An answerer standing in for the user shows no window and needs no GUI thread.
        if (zel::HasZelMessageBoxAnswerer())
            return Ask(nullptr, text, caption);
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return Ask(WindowInFront(), text, caption);
        // The window is found, and the box shown, on the GUI thread while the worker waits.
        bool yes = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { yes = Ask(WindowInFront(), text, caption); },
            Qt::BlockingQueuedConnection);
        return yes;
    });
}
