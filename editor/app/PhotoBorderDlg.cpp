/*
 * Edits the border of one placed photo live, writing each slider or colour change straight into
 * that photo and redrawing the view. The target and its starting width and colour are fixed when
 * the dialog is built. A separate thread meanwhile copies the untouched photo. OK joins that
 * thread, gives the copy the starting border and pushes it as an undo step for the page photo or
 * the inner image. Cancel reapplies the starting values.
 */
#include "editor/app/PhotoBorderDlg.h"
#include "editor/strings/ImagerStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <memory>

#include "editor/app/ColorSwatch.h"
#include "editor/document/DocumentViews.h"
#include "editor/app/EffectDlg.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"
#include "editor/image/Raster.h"

namespace imager {

// The working image's inner image comes first; the page photo counts only in composed page mode.
CRaster* CPhotoBorderDlg::BorderTarget(CQivImagerDoc& doc) {
    if (doc.m_workingImage && doc.m_workingImage->InnerImage())
        return doc.m_workingImage->InnerImage();
    if (doc.PageMode == kPageModeComposed && doc.m_pagePhoto)
        return doc.m_pagePhoto.get();
    return nullptr;
}

CPhotoBorderDlg::CPhotoBorderDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_view(view), m_target(BorderTarget(doc)) {
    setWindowTitle(ImagerLabel(IDS_FX_PHOTO_BORDER));
    setModal(true);
    // With no target both starting values are 0 and no copier thread starts, so Apply and accept
    // change nothing.
    m_startWidth = m_target ? m_target->BorderWidth() : 0;
    m_startColor = m_target ? m_target->BorderColor() : 0;

    QBoxLayout* body =
        BuildEffectFrame(*this, ImagerLabel(IDS_FX_PHOTO_BORDER), [this] { Reset(); });
    auto* row = new QHBoxLayout;
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName("1034");
    m_slider->setRange(0, 400);
    m_slider->setPageStep(5);
    m_slider->setMinimumWidth(220);
    m_slider->setValue(m_startWidth);
    m_label = new QLabel(QString::number(m_startWidth), this);
    m_label->setObjectName("1039");
    m_label->setMinimumWidth(40);
    m_swatch = new CColorSwatch(m_startColor, this);
    m_swatch->setObjectName("1003");
    row->addWidget(m_slider, 1);
    row->addWidget(m_label);
    row->addWidget(m_swatch);
    body->addLayout(row);
    // While the slider is dragged only the label follows. The border is applied on release, or at
    // once for keyboard and page steps.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_label->setText(QString::number(value));
        if (!m_slider->isSliderDown())
            Apply(value, m_swatch->Color());
    });
    connect(m_slider, &QSlider::sliderReleased, this,
            [this] { Apply(m_slider->value(), m_swatch->Color()); });
    connect(m_swatch, &CColorSwatch::ColorChosen, this,
            [this](COLORREF colour) { Apply(m_slider->value(), colour); });
    // The copy OK keeps for undo is made while the user looks at the dialog: copying a large
    // photo when OK is pressed would hold the window still. Until it is done the photo is
    // only read, here and by the window's paints.
    if (m_target)
        m_copier =
            std::thread([this] { m_before = std::make_unique<CRaster>(*m_target, true, true); });
}

// The thread writes members of this dialog, and destroying a still-joinable std::thread would end
// the program.
CPhotoBorderDlg::~CPhotoBorderDlg() {
    CopyMade();
}

void CPhotoBorderDlg::CopyMade() {
    if (m_copier.joinable())
        m_copier.join();
}

// Returns without redrawing when the width and colour are already the photo's own.
void CPhotoBorderDlg::Apply(int32_t width, COLORREF colour) {
    if (!m_target || (width == m_target->BorderWidth() && colour == m_target->BorderColor()))
        return;
    CopyMade();
    m_target->SetBorder(width, colour);
    // A page photo also needs the document's frame region rebuilt around its new border.
    if (m_target == m_doc.m_pagePhoto.get())
        m_doc.RebuildPhotoFrameRegion();
    // Only the ring around the photo changed: the screen copies of the layers stay.
    m_view.OnUpdate(kHintLayersPlaced);
}

void CPhotoBorderDlg::Reset() {
    m_swatch->SetColor(m_startColor);
    {
        // The blocker stops valueChanged from applying the width a second time; the single Apply
        // below does it.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(m_startWidth);
    }
    m_label->setText(QString::number(m_startWidth));
    Apply(m_startWidth, m_startColor);
}

void CPhotoBorderDlg::accept() {
    if (m_target && (m_target->BorderWidth() != m_startWidth ||
                     m_target->BorderColor() != m_startColor)) {
        // The step holds the photo as it was: the same pixels with the old border.
        CopyMade();
        std::unique_ptr<CRaster> before = std::move(m_before);
        // When the thread left no copy, one is made now.
        if (!before)
            before = std::make_unique<CRaster>(*m_target, true, true);
        // The copy carries the border set meanwhile. It is given the starting values, so undoing
        // brings back the border as it was when the dialog opened.
        before->SetBorder(m_startWidth, m_startColor);
        if (m_target == m_doc.m_pagePhoto.get())
            m_doc.PushPhotoStep(std::move(before));
        else
            m_doc.PushLayerStep(std::move(before), UNDO_INNER_IMAGE);
        m_doc.SetModifiedFlag();
        m_doc.PageChanged = 1;
    }
    QDialog::accept();
}

// Cancel restores the starting border and pushes no undo step.
void CPhotoBorderDlg::reject() {
    Reset();
    QDialog::reject();
}

}  // namespace imager
