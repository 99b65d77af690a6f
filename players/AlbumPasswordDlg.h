#pragma once
// "Open Password Protected Album": asks for the album password before ZELCab unpacks a
// protected album, showing the description the album's maker stored with it. The start-up sets
// the description before the modal run and reads the password after IDOK.

#include <QDialog>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace player {

class CAlbumPasswordDlg : public QDialog {
public:
    // The album writer takes passwords of at most this many characters.
    static constexpr int kMaxPasswordLength = 30;
    // Up to this many lines the description needs no scroll bar.
    static constexpr int kLinesWithoutScrollBar = 4;

    explicit CAlbumPasswordDlg(QWidget* owner = nullptr);
    ~CAlbumPasswordDlg() override;

    void SetDescription(const std::string& description) { m_description = description; }
    const std::string& Description() const { return m_description; }
    // The typed text, set when the user pressed OK.
    const std::string& Password() const { return m_password; }

    // Answers IDOK or IDCANCEL.
    int DoModal();

    // How many lines the description takes in its box, wrapped lines counted.
    int DescriptionLineCount() const;

protected:
    void accept() override;
    void reject() override;

private:
    void InitDialog();

    std::string m_description;
    std::string m_password;
    QPlainTextEdit* m_descriptionEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
};

}  // namespace player
