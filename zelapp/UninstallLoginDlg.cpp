/*
 * Builds a stay-on-top login dialog with user name and password fields, a "?" forgot button, and
 * OK and Cancel. OnOK checks the pair against the account record. OnForgot sets a flag and
 * accepts. DoModal maps exec's result and that flag to an Outcome. m_failedTries counts wrong
 * pairs across OK clicks for as long as the dialog lives.
 */
#include "zelapp/UninstallLoginDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/account/AccountRecord.h"
#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "core/ui/UiText.h"
#include "platform/Messages.h"

namespace zel {
namespace {

constexpr int kFieldLimit = 40;

// Each field takes at most 40 characters. Its object name is its id in decimal, so the user name
// field is named "1139".
QLineEdit* AddField(QFormLayout* form, const QString& label, int id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(kFieldLimit);
    edit->setObjectName(QString::number(id));
    form->addRow(label, edit);
    return edit;
}

}  // namespace

CUninstallLoginDlg::CUninstallLoginDlg(AccountRecord& account, QWidget* parent)
    : QDialog(parent), m_account(account) {
    setWindowTitle(UiText(62040, "Uninstall Mnemora"));
    // The flag is added to the existing window flags rather than replacing them.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* column = new QVBoxLayout(this);
    auto* text = new QLabel(
        UiText(62046, "You have encrypted files in Photo Protector, please input User Name and "
                      "Password of Photo Protector so that Mnemora can decrypt them during the "
                      "uninstalling process."),
        this);
    text->setWordWrap(true);
    column->addWidget(text);

    auto* group = new QGroupBox(UiText(62041, " Photo Protector "), this);
    auto* form = new QFormLayout(group);
    m_userName = AddField(form, UiText(62513, "User Name:"), IDC_USER_NAME, group);
    m_password = AddField(form, UiText(62514, "Password:"), IDC_PASSWORD, group);
    m_password->setEchoMode(QLineEdit::Password);
    auto* forgotRow = new QHBoxLayout;
    auto* forgot = new QPushButton(UiText(62515, "?"), group);
    forgot->setObjectName(QString::number(IDC_FORGOT));
    forgot->setFixedWidth(24);
    forgotRow->addWidget(forgot);
    forgotRow->addWidget(new QLabel(UiText(62042, "Forget User Name or Password."), group), 1);
    form->addRow(forgotRow);
    column->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(ButtonText(IDOK), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(ButtonText(IDCANCEL), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    setMinimumWidth(380);

    connect(ok, &QPushButton::clicked, this, &CUninstallLoginDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(forgot, &QPushButton::clicked, this, &CUninstallLoginDlg::OnForgot);
    m_userName->setFocus();
}

void CUninstallLoginDlg::OnOK() {
    const std::string userName = m_userName->text().toStdString();
    const std::string password = m_password->text().toStdString();
    // If either field is empty, OK does nothing: no message, no counted try.
    if (userName.empty() || password.empty())
        return;
    if (m_account.CheckLogin(userName, password)) {
        accept();
        return;
    }
    // The warning comes before the count, so the third wrong pair still shows it and then ends the
    // dialog.
    ZelMessageBox(this, LoadResString(57804), LoadResString(57810), MB_OK | MB_ICONWARNING);
    // With kMaxTries 3, the first and second wrong pairs clear the password, and the third
    // rejects, which DoModal reports as Cancelled.
    if (++m_failedTries >= kMaxTries) {
        reject();
        return;
    }
    // Only the password is cleared; the typed user name stays for the next try.
    m_password->clear();
    m_password->setFocus();
}

void CUninstallLoginDlg::OnForgot() {
    // The flag is set before accept, because LoggedIn and Forgotten both close as Accepted and
    // only the flag tells them apart.
    m_forgotten = true;
    accept();
}

CUninstallLoginDlg::Outcome CUninstallLoginDlg::DoModal() {
    // Cancel, Escape, the close button and the third wrong pair all end here.
    if (exec() != QDialog::Accepted)
        return Cancelled;
    return m_forgotten ? Forgotten : LoggedIn;
}

}  // namespace zel
