#pragma once
// The frame the Photo Protector's account dialogs share: caption "Photo Protector", Arial 8,
// a fixed size in dialog units, rows of labelled edits, a separator line above the OK and
// Cancel buttons, and their Enter key. Controls carry their ids as object names.

#include <QDialog>
#include <QSize>
#include <cstdint>

#include "core/ui/DialogUnits.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class CAccountDlg : public QDialog {
public:
    // Enter either moves on to the next control (only the OK button validates) or is OK.
    enum class EnterKey { NextControl, Ok };

    // The OK button's handler; public so that callers and tests can press it.
    virtual void OnOK() = 0;

protected:
    CAccountDlg(QSize sizeInDialogUnits, EnterKey enterKey, QWidget* parent);

    // Labels come in the loaded language (UiText).
    QLineEdit* AddEdit(int id, const QString& label, int row, bool password, int maxLength = 0);
    QCheckBox* AddCheckBox(int id, const QString& text, int row);
    // The OK and Cancel buttons under the separator; Cancel closes with Cancel.
    void AddButtons(int okId, int cancelId);

    // A warning box over the dialog, which stays open under it; topmost where asked.
    enum class Stacking { Normal, Topmost };
    void Warn(uint32_t textId, Stacking stacking = Stacking::Normal);

    // One more failed login try: below the limit the password field is emptied and focused,
    // the last try closes the dialog with Cancel.
    void OnFailedTry(QLineEdit* password);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect Place(const QRect& dialogUnits) const;

    EnterKey m_enterKey;
    QSize m_size;
    DialogBaseUnits m_base;
    int m_failedTries = 0;
};
