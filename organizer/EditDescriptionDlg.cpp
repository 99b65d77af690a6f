/*
 * Builds the description dialog and keeps its field within kMaxDescriptionBytes of UTF-8.
 * FitUtf8Bytes measures the text one character at a time and cuts after the last whole character
 * that fits. The constructor runs it once on the description handed in, and LimitDescription runs
 * it after each edit to take out what went past the limit just before the caret. The preview and
 * the name and extension fields are filled only when the path is a file, and Description reads the
 * field back as UTF-8.
 */
#include "organizer/EditDescriptionDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/ui/UiText.h"
#include "platform/Messages.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/PhotoPreview.h"

// The whole text is converted once first, so text that fits costs one conversion. Otherwise the
// text is measured per character: with maxBytes 4, "aé€" counts 1, then 3, then would reach 6 at
// "€", so the result is "aé".
QString FitUtf8Bytes(const QString& text, int maxBytes) {
    if (text.toUtf8().size() <= maxBytes) return text;
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is one character of four bytes.
        const bool pair = text[end].isHighSurrogate() && end + 1 < text.size();
        // A high surrogate with nothing after it is measured on its own, so the loop always moves
        // forward and ends.
        const int size = QString(text.mid(end, pair ? 2 : 1)).toUtf8().size();
        if (bytes + size > maxBytes) break;
        bytes += size;
        end += pair ? 2 : 1;
    }
    // end only ever stops after a whole step, so the cut never splits a surrogate pair that the
    // loop took together.
    return text.left(end);
}

// The preview spans grid rows 1 to 3 of column 0. The description fills row 1 across columns 1 and
// 2, name and extension take rows 2 and 3, and the rule and the buttons take rows 4 and 5.
CEditDescriptionDlg::CEditDescriptionDlg(const std::string& photoPath,
                                         const std::string& description, QWidget* parent)
    : QDialog(parent) {
    zel::RegisterOrganizerStrings();
    setWindowTitle(UiText(62120, "Edit"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(UiText(62121, "Photo Preview:"), this), 0, 0);
    m_preview = new CPhotoPreview(this, QSize(145, 105));
    grid->addWidget(m_preview, 1, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(UiText(62102, "Description:"), this), 0, 1, 1, 2);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName("description");
    m_description->setMinimumSize(260, 110);
    grid->addWidget(m_description, 1, 1, 1, 2);
    grid->addWidget(new QLabel(UiText(62101, "Filename:"), this), 2, 1);
    m_name = new QLineEdit(this);
    m_name->setReadOnly(true);
    m_name->setMaxLength(100);
    grid->addWidget(m_name, 2, 2);
    grid->addWidget(new QLabel(UiText(62122, "Extension:"), this), 3, 1);
    m_extension = new QLineEdit(this);
    m_extension->setReadOnly(true);
    m_extension->setMaxLength(10);
    grid->addWidget(m_extension, 3, 2);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 4, 0, 1, 3);
    auto* save = new QPushButton(UiText(62123, "&Save"), this);
    save->setObjectName("save");
    auto* cancel = new QPushButton(ButtonText(IDCANCEL), this);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);

    // Kind 0 is a file, as JudgeDrop treats it. For a folder or a missing path, the title stays
    // "Edit" and the fields stay empty, but the description is still shown.
    if (FileAttrKind(photoPath) == 0) {
        const std::string extension = GetFileExtension(photoPath);
        const std::string fileName = GetFileName(photoPath);
        // The extension's length is cut off the file name, so name followed by extension spells
        // the whole file name again, as the title shows it.
        const std::string name = fileName.substr(0, fileName.size() - extension.size());
        m_preview->SetPhoto(photoPath);
        setWindowTitle(QString::fromStdString(LoadResString(57665) + " " + name + extension));
        m_name->setText(QString::fromStdString(name));
        m_extension->setText(QString::fromStdString(extension));
    }
    // The text is fitted and set before textChanged is connected below, so this first fill does
    // not run LimitDescription.
    m_description->setPlainText(
        FitUtf8Bytes(QString::fromStdString(description), kMaxDescriptionBytes));
    m_description->moveCursor(QTextCursor::Start);
    connect(m_description, &QPlainTextEdit::textChanged, this,
            &CEditDescriptionDlg::LimitDescription);
    m_description->setFocus();
}

// setPlainText below emits textChanged again, and m_limiting makes that nested call return at
// once.
void CEditDescriptionDlg::LimitDescription() {
    if (m_limiting) return;
    const QString text = m_description->toPlainText();
    const QString fitted = FitUtf8Bytes(text, kMaxDescriptionBytes);
    // The sizes are in UTF-16 units: an unchanged size means the whole text fits.
    if (fitted.size() == text.size()) return;
    // Refuse what does not fit: the characters typed or pasted beyond the limit go.
    m_limiting = true;
    // The excess is taken from just before the caret, where the typing or paste ended. With 1020
    // ASCII characters and 10 pasted at 500, the caret is at 510 and the excess is 6, so cut is
    // 504 and the last 6 pasted characters go.
    const int cursor = m_description->textCursor().position();
    const qsizetype excess = text.size() - fitted.size();
    QString kept = text;
    const qsizetype cut = std::max<qsizetype>(0, cursor - excess);
    kept.remove(cut, std::min<qsizetype>(excess, cursor - cut));
    // A second fit trims from the end when the caret stood too near the start to remove enough, or
    // when multi-byte characters need more units removed than the excess counted.
    kept = FitUtf8Bytes(kept, kMaxDescriptionBytes);
    m_description->setPlainText(kept);
    QTextCursor caret = m_description->textCursor();
    // The caret returns to the cut point, clamped to the kept length.
    caret.setPosition(std::min<qsizetype>(cut, kept.size()));
    m_description->setTextCursor(caret);
    m_limiting = false;
}

std::string CEditDescriptionDlg::Description() const {
    return m_description->toPlainText().toStdString();
}
