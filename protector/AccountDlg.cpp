/*
 * Base for the account dialogs. Derived constructors add edits and check boxes by row, then the
 * buttons with AddButtons. All geometry is given in dialog units and converted to pixels using
 * base units measured from the dialog's font, so the font is set before it is measured. OK calls
 * the derived OnOK, which uses Warn and OnFailedTry. keyPressEvent decides what Enter does: press
 * the focused button, run OnOK, or move focus to the next control.
 */
#include "protector/AccountDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "protector/AccountDialogRules.h"
#include "protector/ProtectorStrings.h"
#include "core/ui/UiText.h"
#include "platform/Messages.h"

namespace {

// Dialog-unit layout shared by the four dialogs: rows of label and edit from the top, the
// separator and the buttons at the bottom.
constexpr int kMargin = 7;
constexpr int kLabelWidth = 80;
constexpr int kFirstRowY = 12;
constexpr int kRowPitch = 18;
constexpr int kRowHeight = 12;
constexpr int kButtonWidth = 50, kButtonHeight = 14, kButtonGap = 6;
constexpr int kSeparatorAboveButtons = 8;

}  // namespace

CAccountDlg::CAccountDlg(QSize sizeInDialogUnits, EnterKey enterKey, QWidget* parent)
    : QDialog(parent), m_enterKey(enterKey), m_size(sizeInDialogUnits) {
    // The protector texts are registered before the title and any later warning load them by id.
    RegisterProtectorStrings();
    setWindowTitle(UiText(57834, "Photo Protector"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setFont(QFont("Arial", 8));
    // Base units come from the Arial font just set. Measuring before setFont would size every
    // control from the default font.
    m_base = BaseUnitsOf(font());
    setFixedSize(DialogUnitsToPixels(m_size, m_base));
}

QRect CAccountDlg::Place(const QRect& dialogUnits) const {
    return DialogUnitsToPixels(dialogUnits, m_base);
}

QLineEdit* CAccountDlg::AddEdit(int id, const QString& label, int row, bool password, int maxLength) {
    // For example, row 2 starts at 12 + 2 × 18 = 48 dialog units.
    const int y = kFirstRowY + row * kRowPitch;
    auto* caption = new QLabel(label, this);
    // The label starts 2 units below the row's top and is 2 units shorter, so it stays within the
    // edit's height.
    caption->setGeometry(Place({kMargin, y + 2, kLabelWidth, kRowHeight - 2}));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    // The edit starts 4 units right of the label column, at 91. In a 219-unit-wide dialog it is
    // 219 − 91 − 7 = 121 units wide.
    const int editX = kMargin + kLabelWidth + 4;
    edit->setGeometry(Place({editX, y, m_size.width() - editX - kMargin, kRowHeight}));
    if (password) edit->setEchoMode(QLineEdit::Password);
    // A maxLength of 0 leaves QLineEdit's own limit in place.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    // The buddy lets the label's mnemonic move focus to its edit.
    caption->setBuddy(edit);
    return edit;
}

QCheckBox* CAccountDlg::AddCheckBox(int id, const QString& text, int row) {
    const int y = kFirstRowY + row * kRowPitch;
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    box->setGeometry(Place({kMargin + kLabelWidth + 4, y, m_size.width() - kLabelWidth - 2 * kMargin,
                            kRowHeight - 2}));
    return box;
}

void CAccountDlg::AddButtons(int okId, int cancelId) {
    // In a dialog 111 units high the buttons start at 111 − 7 − 14 = 90, and the separator line is
    // at 82.
    const int buttonsY = m_size.height() - kMargin - kButtonHeight;
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(Place({kMargin, buttonsY - kSeparatorAboveButtons,
                             m_size.width() - 2 * kMargin, 1}));

    // Cancel sits against the right margin (219 − 7 − 50 = 162 in a 219-unit dialog), and OK sits
    // one gap to its left at 106.
    const int cancelX = m_size.width() - kMargin - kButtonWidth;
    auto* ok = new QPushButton(ButtonText(IDOK), this);
    ok->setObjectName(QString::number(okId));
    ok->setGeometry(
        Place({cancelX - kButtonGap - kButtonWidth, buttonsY, kButtonWidth, kButtonHeight}));
    auto* cancel = new QPushButton(ButtonText(IDCANCEL), this);
    cancel->setObjectName(QString::number(cancelId));
    cancel->setGeometry(Place({cancelX, buttonsY, kButtonWidth, kButtonHeight}));
    // Enter is handled by the dialog itself (keyPressEvent), never by a default button.
    for (QPushButton* button : {ok, cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    // Cancel rejects directly without calling OnOK, so nothing is checked or stored.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CAccountDlg::Warn(uint32_t textId, Stacking stacking) {
    const uint32_t type = MB_OK | MB_ICONWARNING | (stacking == Stacking::Topmost ? MB_TOPMOST : 0);
    zel::ZelMessageBox(this, LoadResString(textId), LoadResString(57810), type);
}

void CAccountDlg::OnFailedTry(QLineEdit* password) {
    // On the last failed try the warning is shown before reject, so the user reads it while the
    // dialog is still open.
    if (CountFailedTry(m_failedTries) == LoginTryOutcome::GiveUp) {
        Warn(57792);
        reject();
        return;
    }
    Warn(57804);
    password->setFocus();
    password->clear();
}

void CAccountDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter with any modifier other than the keypad's goes to QDialog's default handling, like
    // every other key.
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
        QDialog::keyPressEvent(event);  // Esc closes with Cancel here
        return;
    }
    // Enter on a focused button presses that button, as the buttons' own keys do.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
    } else if (m_enterKey == EnterKey::Ok) {
        OnOK();
    } else {
        // In NextControl mode, Enter in an edit only moves focus, so only the OK button validates.
        focusNextChild();
    }
    event->accept();
}
