// The Mix dialog: a second picture laid over the target, stretched over all of it, at the
// slider's strength.
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "editor/app/EditorMessageBox.h"
#include "editor/app/EffectDialogs.h"
#include "editor/app/ImageOpenDialog.h"
#include "editor/document/PictureBudget.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/Raster.h"
#include "editor/strings/ImagerStrings.h"
#include "platform/RegularFile.h"

namespace imager {

// Builds a read-only path field beside a Select button, above a strength slider from 0 to 255 that
// starts at 0. The slider stays disabled until a second picture has loaded.
CMixDlg::CMixDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent)
    : CEffectDlg(doc, view, ImagerLabel(IDS_FX_MIX), ImagerLabel(IDS_FX_MIX), parent) {
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName("1062");
    m_path->setReadOnly(true);
    auto* select = new QPushButton(ImagerLabel(IDS_FX_SELECT_IMAGE), this);
    select->setObjectName("1063");
    row->addWidget(m_path, 1);
    row->addWidget(select);
    Body()->addLayout(row);
    m_slider = AddSlider(Body(), 1034, 1039, ImagerLabel(IDS_FX_TRANSPARENCE), 0, 255, 0, "%i");
    m_slider->setEnabled(false);
    connect(select, &QPushButton::clicked, this, &CMixDlg::SelectImage);
}

void CMixDlg::SelectImage() {
    CImageOpenDialog dialog(Document().Folder, this);
    if (const std::optional<std::string> path = dialog.Choose())
        UseSecondPicture(*path);
}

// Only a regular file reaches the loader; anything else keeps the preset reason. On failure, the
// earlier second picture, the path and the slider are all cleared and a warning shows the reason.
// On success the preview is mixed at the slider's current amount.
bool CMixDlg::UseSecondPicture(const std::string& path) {
    std::shared_ptr<CRaster> second;
    std::string reason = ImagerString(IDS_NOT_A_PICTURE_FILE);
    // A pipe or device named like a picture would block the decoder for good.
    if (platform::IsRegularFile(path))
        second = LoadPictureForEditing(path, kImageUnknown, reason);
    if (!second) {
        ShowMessageBox(this, QMessageBox::Warning, windowTitle(), QString::fromStdString(reason));
        m_second.reset();
        m_slider->setEnabled(false);
        m_path->clear();
        return false;
    }
    m_second = std::move(second);
    m_slider->setEnabled(true);
    m_path->setText(QString::fromStdString(path));
    const int amount = m_slider->value();
    m_applied = amount;
    // The lambda holds its own shared_ptr, so a later pick that replaces m_second does not free
    // the picture this preview mixes with.
    Preview([second = m_second, amount](CRaster& image) { image.MixWith(second.get(), amount); });
    return true;
}

void CMixDlg::OnSliderStep(QSlider* slider) {
    // A step is skipped before any picture is loaded, and when it would repeat the amount already
    // previewed.
    if (!m_second || slider->value() == m_applied)
        return;
    const int amount = slider->value();
    m_applied = amount;
    Preview([second = m_second, amount](CRaster& image) { image.MixWith(second.get(), amount); });
}

// m_applied returns to 0 together with the slider, and Revert brings the target image back.
void CMixDlg::OnReset() {
    SetSliderValue(m_slider, 0);
    m_applied = 0;
    Revert();
}

}  // namespace imager
