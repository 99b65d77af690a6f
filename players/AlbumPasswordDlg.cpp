/*
 * Builds the password dialog at fixed dialog-unit positions converted with the base units of its
 * Arial 8 font, so the layout scales with that font. DoModal first runs InitDialog, which loads
 * the description, chooses the scroll bar from DescriptionLineCount and empties the password box.
 * It then maps exec's result to IDOK or IDCANCEL. accept copies the typed text into m_password and
 * reject only clears the box. The destructor overwrites m_password with NULs before it is freed.
 */
#include "players/AlbumPasswordDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

#include "core/ui/DialogUnits.h"
#include "core/ui/TitleWidth.h"
#include "core/ui/UiText.h"
#include "platform/Messages.h"

namespace player {
namespace {

// Template 178, in dialog units.
const QSize kDialogSize(236, 142);
const QRect kGroupRect(7, 5, 222, 86);
const QRect kDescriptionRect(14, 16, 208, 68);
const QRect kPasswordLabelRect(10, 100, 40, 10);
const QRect kPasswordRect(52, 98, 177, 13);
const QRect kOkRect(62, 120, 50, 14);
const QRect kCancelRect(124, 120, 50, 14);

// Descriptions written on Windows end their lines in CR LF.
QString DescriptionText(const std::string& description) {
    QString text = QString::fromUtf8(description.c_str());  // up to its first NUL
    // Only CR LF pairs become LF; a lone CR stays as it is.
    text.replace("\r\n", "\n");
    return text;
}

}  // namespace

CAlbumPasswordDlg::CAlbumPasswordDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle(UiText(62600, "Open Password Protected Album"));
    setFont(QFont("Arial", 8));
    const DialogBaseUnits base = BaseUnitsOf(font());
    setFixedSize(DialogUnitsToPixels(kDialogSize, base));

    auto* group = new QGroupBox(UiText(62601, "Description:"), this);
    group->setGeometry(DialogUnitsToPixels(kGroupRect, base));
    m_descriptionEdit = new QPlainTextEdit(this);
    m_descriptionEdit->setObjectName("1006");
    m_descriptionEdit->setReadOnly(true);
    m_descriptionEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_descriptionEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_descriptionEdit->setGeometry(DialogUnitsToPixels(kDescriptionRect, base));

    auto* label = new QLabel(UiText(62602, "Password: "), this);
    label->setGeometry(DialogUnitsToPixels(kPasswordLabelRect, base));
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName("1046");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setMaxLength(kMaxPasswordLength);
    m_passwordEdit->setGeometry(DialogUnitsToPixels(kPasswordRect, base));
    label->setBuddy(m_passwordEdit);

    auto* ok = new QPushButton(ButtonText(IDOK), this);
    ok->setObjectName("1");
    ok->setDefault(true);
    ok->setGeometry(DialogUnitsToPixels(kOkRect, base));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(ButtonText(IDCANCEL), this);
    cancel->setObjectName("2");
    cancel->setGeometry(DialogUnitsToPixels(kCancelRect, base));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // InitDialog sets focus again on each run; this one covers a dialog shown without DoModal.
    m_passwordEdit->setFocus();
    WidenToTitle(*this);
}

CAlbumPasswordDlg::~CAlbumPasswordDlg() {
    // Overwrites every character with NUL while keeping the length, so no byte of the password is
    // left in the buffer.
    m_password.assign(m_password.size(), '\0');
}

int CAlbumPasswordDlg::DescriptionLineCount() const {
    const int scrollBar = m_descriptionEdit->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The text width is the box less the scroll bar, the frame on both sides and the document
    // margin on both sides. For example, a 300 px box with a 16 px bar, 1 px frame and 4 px margin
    // leaves 300 - 16 - 10 = 274. The max with 1 keeps a tiny box from giving width zero.
    const int margins = 2 * (m_descriptionEdit->frameWidth() +
                             static_cast<int>(m_descriptionEdit->document()->documentMargin()));
    const int width = std::max(1, m_descriptionEdit->width() - scrollBar - margins);
    // Wrapped as the box wraps: at word boundaries, inside a word that is wider than the box.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    // Each paragraph counts at least one line, so an empty description counts 1, and "a\n\nb"
    // counts 3 at any width.
    for (const QString& paragraph : DescriptionText(m_description).split('\n')) {
        QTextLayout layout(paragraph, m_descriptionEdit->font());
        layout.setTextOption(option);
        layout.beginLayout();
        // Lines are created until the paragraph's text runs out, each given the full width.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        lines += std::max(1, layout.lineCount());
    }
    return lines;
}

void CAlbumPasswordDlg::InitDialog() {
    m_descriptionEdit->setPlainText(DescriptionText(m_description));
    // Always in front: the album's window is not shown yet, nothing else would hold it up.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Up to 4 wrapped lines hide the bar and 5 or more show it. The count always leaves room for
    // the bar, so it matches the box as the constructor built it.
    m_descriptionEdit->setVerticalScrollBarPolicy(DescriptionLineCount() <= kLinesWithoutScrollBar
                                                      ? Qt::ScrollBarAlwaysOff
                                                      : Qt::ScrollBarAlwaysOn);
    // Emptied on every run so text from an earlier run never shows.
    m_passwordEdit->clear();
    m_passwordEdit->setFocus();
}

int CAlbumPasswordDlg::DoModal() {
    InitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CAlbumPasswordDlg::accept() {
    // Taken before the clear below, which would otherwise leave nothing to copy.
    m_password = m_passwordEdit->text().toStdString();
    // The typed text is not kept in the control once it has been taken.
    m_passwordEdit->clear();
    QDialog::accept();
}

void CAlbumPasswordDlg::reject() {
    m_passwordEdit->clear();
    QDialog::reject();
}

}  // namespace player
