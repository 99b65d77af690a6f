#pragma once
// CAddTextDlg: the Add Text dialog. The user types lines, chooses the font in the font dialog
// and the colour on the swatch, and sees the text in the preview; OK renders the text into a
// picture whose white is see-through, which the Add Text command places on the photo.

#include <QDialog>
#include <QStringList>
#include <memory>

#include "editor/document/EditorSettings.h"
#include "editor/image/Raster.h"
#include "platform/wintypes.h"

class QPlainTextEdit;
class QPushButton;

namespace imager {

class CColorSwatch;
class CTextPathWnd;

class CAddTextDlg : public QDialog {
    Q_OBJECT
public:
    CAddTextDlg(const QStringList& lines, const LogFontRecord& font, COLORREF colour,
                QWidget* parent);
    ~CAddTextDlg() override;

    QStringList Lines() const { return m_lines; }
    const LogFontRecord& DialogFont() const { return m_font; }
    COLORREF DialogTextColor() const { return m_colour; }
    // The rendered text after OK; the caller takes it.
    std::unique_ptr<CRaster> TakeResult() { return std::move(m_result); }

    // The font and colour as the font dialog and the swatch set them.
    void UseFont(const QFont& font);
    void UseColor(COLORREF colour);
    QPlainTextEdit* Input() const { return m_input; }
    CTextPathWnd* Canvas() const { return m_canvas; }

public slots:
    void accept() override;

private:
    void OnTextFont();
    void OnInputChange();

    QStringList m_lines;
    LogFontRecord m_font;
    COLORREF m_colour;
    std::unique_ptr<CRaster> m_result;
    QPlainTextEdit* m_input;
    CTextPathWnd* m_canvas;
    CColorSwatch* m_swatch;
};

}  // namespace imager
