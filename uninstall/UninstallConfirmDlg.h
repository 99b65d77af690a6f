#pragma once
// The uninstall confirmation: a text, an optional second text, a question and the two radios
// "&No, I don't." (preselected) and "&Yes, I do."; the action button ("&Uninstall Now" unless
// the caller names another) is enabled only while "Yes" is chosen. Shown without owner, topmost.
// One class serves the two- and three-text forms; CSecureDeleteConfirmDlg varies the button rule.

#include <QDialog>
#include <functional>
#include <string>

class QPushButton;
class QRadioButton;

namespace uninst {

struct ConfirmTexts {
    std::string text;          // control 1055
    std::string secondText;    // control 1056; empty in the two-text form
    std::string question;      // control 1039
    std::string actionButton;  // empty: "&Uninstall Now"
};

class CUninstallConfirmDlg : public QDialog {
public:
    static constexpr int IDD = 1161, IDD_EX = 1174;
    static constexpr int IDC_TEXT = 1055, IDC_SECOND_TEXT = 1056, IDC_QUESTION = 1039;
    static constexpr int IDC_NO = 1140, IDC_YES = 1104, IDC_ACTION = 1003;

    explicit CUninstallConfirmDlg(const ConfirmTexts& texts, QWidget* parent = nullptr);

    // Answers IDOK or IDCANCEL.
    int DoModal();

    QRadioButton* YesRadio() const { return m_yes; }
    QRadioButton* NoRadio() const { return m_no; }
    QPushButton* ActionButton() const { return m_action; }

protected:
    virtual void OnChoice();
    virtual void OnAction() { accept(); }

    QRadioButton* m_no = nullptr;
    QRadioButton* m_yes = nullptr;
    QPushButton* m_action = nullptr;
};

// Which confirmation is asked: the template id of the dialog and its texts. Answers true for OK.
// Tests and scripted runs install an answerer in place of the dialog.
using ConfirmAnswerer = std::function<bool(int templateId, const ConfirmTexts& texts)>;
bool RunConfirmation(int templateId, const ConfirmTexts& texts);
ConfirmAnswerer SetConfirmAnswerer(ConfirmAnswerer answerer);

}  // namespace uninst
