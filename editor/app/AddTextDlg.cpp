/*
 * Builds the Add Text dialog and keeps the lines, font and colour in members that the preview
 * follows. Each edit or cursor move splits the box's text into lines again and passes the cursor's
 * column and line to the preview. The font dialog and the swatch update their member and the
 * preview. OK asks the preview to render the text, and if that fails it shows the error while the
 * dialog stays open.
 */
#include "editor/app/AddTextDlg.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "editor/app/EditorMessageBox.h"
#include "editor/app/ColorSwatch.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/image/Raster.h"
#include "editor/app/TextPathWnd.h"

namespace imager {

CAddTextDlg::CAddTextDlg(const QStringList& lines, const LogFontRecord& font, COLORREF colour,
                         QWidget* parent)
    : QDialog(parent), m_lines(lines), m_font(font), m_colour(colour) {
    setWindowTitle(ImagerLabel(IDS_ADD_TEXT_TITLE));
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(ImagerLabel(IDS_ADD_TEXT_TITLE), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    outer->addWidget(heading);

    outer->addWidget(new QLabel(ImagerLabel(IDS_ADD_TEXT_INPUT), this));
    m_input = new QPlainTextEdit(this);
    m_input->setObjectName("1020");
    m_input->setMaximumHeight(90);
    // Each line followed by a line break, the last one too.
    QString text;
    for (const QString& line : lines) text += line + "\n";
    m_input->setPlainText(text);
    outer->addWidget(m_input);

    outer->addWidget(new QLabel(ImagerLabel(IDS_ADD_TEXT_PREVIEW), this));
    m_canvas = new CTextPathWnd(this);
    m_canvas->setObjectName("2345");
    m_canvas->setMinimumSize(360, 160);
    outer->addWidget(m_canvas, 1);

    auto* row = new QHBoxLayout;
    auto* fontButton = new QPushButton(ImagerLabel(IDS_TEXT_FONT), this);
    fontButton->setObjectName("1019");
    m_swatch = new CColorSwatch(colour, this);
    m_swatch->setObjectName("1003");
    m_swatch->setToolTip(QString::fromStdString(ImagerString(IDS_COLOR_SELECTION)));
    auto* ok = new QPushButton(ImagerLabel(IDS_OK), this);
    ok->setObjectName("1");
    // No button is default or auto-default, so pressing Enter presses none of them.
    ok->setDefault(false);
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(ImagerLabel(IDS_CANCEL), this);
    cancel->setObjectName("2");
    cancel->setAutoDefault(false);
    fontButton->setAutoDefault(false);
    row->addWidget(fontButton);
    row->addWidget(m_swatch);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    outer->addLayout(row);

    // The preview starts with the lines it was given; the OnInputChange call at the end reads them
    // again from the box together with the cursor.
    m_canvas->SetFont(FontOfRecord(m_font), m_colour);
    m_canvas->SetText(m_lines, 0, 0);
    connect(fontButton, &QPushButton::clicked, this, &CAddTextDlg::OnTextFont);
    connect(m_swatch, &CColorSwatch::ColorChosen, this, &CAddTextDlg::UseColor);
    connect(m_input, &QPlainTextEdit::textChanged, this, &CAddTextDlg::OnInputChange);
    connect(m_input, &QPlainTextEdit::cursorPositionChanged, this, &CAddTextDlg::OnInputChange);
    connect(ok, &QPushButton::clicked, this, &CAddTextDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAddTextDlg::reject);
    OnInputChange();
}

CAddTextDlg::~CAddTextDlg() = default;

void CAddTextDlg::OnTextFont() {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, FontOfRecord(m_font), this, ImagerLabel(IDS_TEXT_FONT),
                                            QFontDialog::DontUseNativeDialog |
                                                QFontDialog::ScalableFonts);
    if (chosen)
        UseFont(font);
}

void CAddTextDlg::UseFont(const QFont& font) {
    m_font = RecordOfFont(font, m_font);
    m_canvas->SetFont(FontOfRecord(m_font), m_colour);
}

void CAddTextDlg::UseColor(COLORREF colour) {
    m_colour = colour;
    m_swatch->SetColor(colour);
    // No font is given here, because only the colour has changed.
    m_canvas->SetFont(std::nullopt, m_colour);
}

void CAddTextDlg::OnInputChange() {
    // The lines as the box shows them; a last empty line after the final break is no line.
    QStringList lines = m_input->toPlainText().split('\n');
    // A split always yields at least one piece, and an empty box gives one empty piece, which is
    // dropped, so there are no lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    m_lines = lines;
    const QTextCursor cursor = m_input->textCursor();
    // positionInBlock is the column within the cursor's line, and blockNumber is that line's
    // index.
    m_canvas->SetText(m_lines, cursor.positionInBlock(), cursor.blockNumber());
}

void CAddTextDlg::accept() {
    std::string error;
    // On success the dialog closes as Accepted and keeps the picture until TakeResult moves it
    // out; on failure the dialog stays open with the renderer's message.
    m_result = m_canvas->RenderToImage(&error);
    if (!m_result) {
        ShowMessageBox(this, QMessageBox::Information, ImagerLabel(IDS_ADD_TEXT_TITLE), QString::fromStdString(error));
        return;
    }
    QDialog::accept();
}

}  // namespace imager
