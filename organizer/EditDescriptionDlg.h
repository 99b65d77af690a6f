#pragma once
// The "Edit" dialog for one photo's description: a preview of the photo, its name and
// extension, and the description field. The field holds at most as many bytes as the photo's
// description trailer stores (in UTF-8), so what the user sees is what is saved. The dialog
// changes no file; the caller writes the description it hands back.

#include <QDialog>
#include <string>

class CPhotoPreview;
class QLineEdit;
class QPlainTextEdit;

// The longest prefix of the text whose UTF-8 form fits in `maxBytes`, cut at a character
// boundary.
QString FitUtf8Bytes(const QString& text, int maxBytes);

class CEditDescriptionDlg : public QDialog {
public:
    static constexpr int kMaxDescriptionBytes = 1024;

    // The photo path and the description it has now.
    CEditDescriptionDlg(const std::string& photoPath, const std::string& description,
                        QWidget* parent = nullptr);

    // After OK: the edited description.
    std::string Description() const;

    QPlainTextEdit* DescriptionField() const { return m_description; }
    QLineEdit* NameField() const { return m_name; }
    QLineEdit* ExtensionField() const { return m_extension; }
    CPhotoPreview* Preview() const { return m_preview; }

private:
    void LimitDescription();

    QPlainTextEdit* m_description;
    QLineEdit* m_name;
    QLineEdit* m_extension;
    CPhotoPreview* m_preview;
    bool m_limiting = false;
};
