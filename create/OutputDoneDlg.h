#pragma once
// The completion box every output shows once its file or folder really exists: a headline, the
// destination as the user entered it and a note. It is shown only after success.

#include <QDialog>
#include <functional>
#include <string>

// A further button of the completion box beside OK (the e-mail album's "Send by E-mail").
struct OutputDoneAction {
    std::string label;
    std::function<void()> run;
};

class COutputDoneDlg : public QDialog {
public:
    COutputDoneDlg(QWidget* owner, const std::string& caption, const std::string& headline,
                   const std::string& destination, const std::string& note,
                   const OutputDoneAction& action = {});

    std::string Destination() const { return m_destination; }
    std::string Note() const { return m_note; }

private:
    std::string m_destination;
    std::string m_note;
};

// Shows the box modally; tests replace it through the same answerer as the message boxes.
void ShowOutputDone(QWidget* owner, const std::string& caption, const std::string& headline,
                    const std::string& destination, const std::string& note,
                    const OutputDoneAction& action = {});
