#pragma once
// CPhotoBorderDlg: the border of a placed photo (the working image's inner image, or the page
// photo of an album page composed in the editor): its width and colour change on the photo
// itself as the slider and the colour button move, because a border costs no computation.
// OK keeps them as one undoable step; Cancel puts the border back as it was.

#include <QDialog>
#include <memory>
#include <thread>

#include "platform/wintypes.h"

class CQivImagerDoc;
class CRaster;
class QLabel;
class QSlider;

namespace imager {

class CColorSwatch;
class CQivImagerView;

class CPhotoBorderDlg : public QDialog {
    Q_OBJECT
public:
    CPhotoBorderDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent);
    ~CPhotoBorderDlg() override;
    // The photo whose border the dialog sets; null when the document has none.
    static CRaster* BorderTarget(CQivImagerDoc& doc);
    QSlider* Slider() const { return m_slider; }
    CColorSwatch* Swatch() const { return m_swatch; }

public slots:
    void accept() override;
    void reject() override;

private:
    void Apply(int32_t width, COLORREF colour);
    void Reset();
    // Waits for the copy of the photo as it was (made on a thread of its own).
    void CopyMade();

    CQivImagerDoc& m_doc;
    CQivImagerView& m_view;
    CRaster* m_target;
    int32_t m_startWidth;
    COLORREF m_startColor;
    QSlider* m_slider;
    QLabel* m_label;
    CColorSwatch* m_swatch;
    std::unique_ptr<CRaster> m_before;
    std::thread m_copier;
};

}  // namespace imager
