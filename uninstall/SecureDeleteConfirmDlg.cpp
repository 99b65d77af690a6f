/*
 * Confirms secure deletion: the action button starts enabled, and pressing it accepts only while
 * Yes is checked, otherwise it rejects.
 */
#include "uninstall/SecureDeleteConfirmDlg.h"

#include <QPushButton>
#include <QRadioButton>

namespace uninst {

CSecureDeleteConfirmDlg::CSecureDeleteConfirmDlg(const ConfirmTexts& texts, QWidget* parent)
    : CUninstallConfirmDlg(texts, parent) {
    m_action->setEnabled(true);
}

void CSecureDeleteConfirmDlg::OnAction() {
    if (m_yes->isChecked())
        accept();
    else
        reject();
}

}  // namespace uninst
