#pragma once
// "Add Password & Description": the password that protects a self-playing album (or autorun
// CD) and the description its player shows while it asks for it. On OK the two members hold
// what was typed; the settings dialog that opened it takes them over only then. OK with both
// passwords empty takes the password (and its description) away; Cancel changes nothing.

#include <QDialog>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace zel {

class CSetAlbumPasswordDlg : public QDialog {
public:
    static constexpr int kMaxPasswordLength = 30;
    static constexpr int kMaxDescriptionLength = 300;
    // A password must be longer than this.
    static constexpr int kShortestRefused = 6;

    explicit CSetAlbumPasswordDlg(QWidget* owner = nullptr);

    // IDOK or IDCANCEL.
    int DoModal();

    const std::string& Password() const { return m_password; }
    const std::string& Description() const { return m_description; }

    // What OK says of the typed texts: empty when they are accepted (both empty among them),
    // else the warning shown.
    static std::string CheckPasswords(const std::string& password, const std::string& confirmation);

    // The controls, for tests that type into them.
    QLineEdit* PasswordEdit() const { return m_passwordEdit; }
    QLineEdit* ConfirmEdit() const { return m_confirmEdit; }
    QPlainTextEdit* DescriptionEdit() const { return m_descriptionEdit; }

    // OK: checks the typed texts and closes only when they are accepted.
    void accept() override;

private:
    void UpdateScrollBar();

    std::string m_password;
    std::string m_description;
    QLineEdit* m_passwordEdit = nullptr;
    QLineEdit* m_confirmEdit = nullptr;
    QPlainTextEdit* m_descriptionEdit = nullptr;
};

}  // namespace zel
