/*
 * Runs a local event loop that finished or destroyed quits but hiding does not. A non-modal dialog
 * is made application-modal for the run, and its modality is restored afterwards.
 */
#include "core/ui/ModalRun.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

int RunModalThroughHide(QDialog& dialog) {
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    const Qt::WindowModality modality = dialog.windowModality();
    if (modality == Qt::NonModal)
        dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QPointer<QDialog> alive(&dialog);
    loop.exec(QEventLoop::DialogExec);
    // A destroyed dialog is not touched again.
    if (!alive)
        return QDialog::Rejected;
    dialog.setWindowModality(modality);
    return dialog.result();
}
