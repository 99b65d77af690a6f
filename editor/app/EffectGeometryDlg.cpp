// The effect dialogs that change the size of what they work on: Resize Region, Convert Image
// Size and Rotate.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "editor/app/EffectDialogs.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/Raster.h"
#include "editor/ops/Resample.h"
#include "editor/strings/ImagerStrings.h"

namespace imager {

// Both sliders are percentages from 1 to 200 starting at 100. The keep-aspect box starts checked,
// so both sliders move together until it is cleared.
CResizeRegionDlg::CResizeRegionDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent,
                                   const QString& caption)
    : CEffectDlg(doc, view, caption, caption, parent) {
    m_width = AddSlider(Body(), 1034, 1067, ImagerLabel(IDS_FX_WIDTH), 1, 200, 100, "%d%%");
    m_height = AddSlider(Body(), 1036, 1040, ImagerLabel(IDS_FX_HEIGHT), 1, 200, 100, "%d%%");
    m_aspect = new QCheckBox(ImagerLabel(IDS_FX_KEEP_ASPECT), this);
    m_aspect->setObjectName("1066");
    m_aspect->setChecked(true);
    Body()->addWidget(m_aspect);
    connect(m_aspect, &QCheckBox::toggled, this, &CResizeRegionDlg::AspectToggled);
}

// Copies the moved slider's value onto the other slider only when they differ, so the two are not
// set back and forth.
void CResizeRegionDlg::OnSliderMoved(QSlider* slider) {
    // With the aspect kept the other slider follows, also while the thumb is dragged.
    if (!m_aspect->isChecked())
        return;
    QSlider* other = slider == m_width ? m_height : m_width;
    if (other->value() != slider->value())
        SetSliderValue(other, slider->value());
}

// The applied pair holds the last previewed size. When a step brings both sliders back to that
// pair, nothing is sent again.
void CResizeRegionDlg::OnSliderStep(QSlider* /*slider*/) {
    const int width = m_width->value(), height = m_height->value();
    if (width == m_appliedWidth && height == m_appliedHeight)
        return;
    PreviewSize(width, height);
}

void CResizeRegionDlg::PreviewSize(int width, int height) {
    m_appliedWidth = width;
    m_appliedHeight = height;
    // The size is taken from the picture each step starts from; both percentages stay within
    // 1..200, so the new size is never 0.
    Preview(
        [width, height](CRaster& image) {
            // The effect gets percentages, not pixel sizes, so the same lambda serves the runner's
            // scaled preview copy and the whole layer at OK. For example, 50% of 640 is 320, while
            // 1% of a 50-pixel side is 0 in integer division and is raised to 1.
            ResampleImage(image, std::max(1, width * image.Width() / 100),
                          std::max(1, height * image.Height() / 100));
        },
        EffectPlace::kCentred);
}

// Unchecking changes nothing. Checking with unequal sliders sets the height to the width and
// previews that square percentage at once.
void CResizeRegionDlg::AspectToggled(bool keep) {
    if (!keep || m_width->value() == m_height->value())
        return;
    SetSliderValue(m_height, m_width->value());
    PreviewSize(m_width->value(), m_width->value());
}

// The applied size is set to 100 together with the sliders, so a later step at 100 by 100 is
// skipped while Revert shows the unchanged picture.
void CResizeRegionDlg::OnReset() {
    SetSliderValue(m_width, 100);
    SetSliderValue(m_height, 100);
    m_appliedWidth = m_appliedHeight = 100;
    Revert();
}

namespace {

// Button ids are indexes into kAngles. kZeroAngle is the index of the 0 entry, and kNoAngle means
// the slider was moved off every preset.
const int kAngles[7] = {-270, -180, -90, 0, 90, 180, 270};
const int kAngleIds[7] = {1038, 1039, 1040, 1041, 1043, 1044, 1042};
constexpr int kNoAngle = -1;
constexpr int kZeroAngle = 3;

}  // namespace

CRotateDlg::CRotateDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent)
    : CEffectDlg(doc, view, ImagerLabel(IDS_FX_ROTATE), ImagerLabel(IDS_FX_ROTATE), parent),
      m_group(new QButtonGroup(this)),
      // A selection is lifted before the first step and turns with its outline.
      m_turnsSelection(doc.m_floating || (doc.m_workingImage && doc.m_workingImage->Selection())) {
    auto* box = new QGroupBox(ImagerLabel(IDS_FX_DEGREES), this);
    auto* row = new QHBoxLayout(box);
    // Each radio button's group id is its index, which idClicked passes to Choose.
    for (int i = 0; i < 7; ++i) {
        auto* button = new QRadioButton(QString::number(kAngles[i]), box);
        button->setObjectName(QString::number(kAngleIds[i]));
        m_group->addButton(button, i);
        row->addWidget(button);
    }
    m_group->button(kZeroAngle)->setChecked(true);
    Body()->addWidget(box);
    auto* angleRow = new QHBoxLayout;
    m_angle = new QLineEdit("0", this);
    m_angle->setObjectName("1037");
    m_angle->setReadOnly(true);
    m_angle->setMaximumWidth(60);
    angleRow->addWidget(m_angle);
    angleRow->addStretch(1);
    Body()->addLayout(angleRow);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(new QLabel(ImagerLabel(IDS_FX_LEFT), this));
    auto* holder = new QVBoxLayout;
    m_slider = AddSlider(holder, 1034, 1099, {}, -360, 360, 0, "%i");
    if (QLabel* hidden = ValueLabel(m_slider))
        hidden->hide();  // the edit shows the angle
    sliderRow->addLayout(holder, 1);
    sliderRow->addWidget(new QLabel(ImagerLabel(IDS_FX_RIGHT), this));
    Body()->addLayout(sliderRow);
    connect(m_group, &QButtonGroup::idClicked, this, &CRotateDlg::Choose);
    // Any slider change shows the angle in the edit and drops the preset choice. Exclusivity is
    // switched off for a moment because an exclusive group does not let its checked button be
    // unchecked.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_angle->setText(QString::number(value));
        if (m_choice != kNoAngle) {
            m_choice = kNoAngle;
            m_group->setExclusive(false);
            for (QAbstractButton* button : m_group->buttons()) button->setChecked(false);
            m_group->setExclusive(true);
        }
    });
}

QString CRotateDlg::AngleText() const {
    return m_angle->text();
}

// The angle is remembered so that a slider step or preset at the same angle is skipped. The lambda
// captures only values, so running it on the runner's worker does not touch the dialog.
void CRotateDlg::RotateBy(int angle) {
    m_lastAngle = angle;
    const bool selection = m_turnsSelection;
    Preview(
        [angle, selection](CRaster& image) {
            if (selection)
                image.RotateSelection(float(angle));
            else
                image.Rotate(float(angle));
        },
        EffectPlace::kCentred);
}

void CRotateDlg::OnSliderStep(QSlider* slider) {
    if (slider->value() != m_lastAngle)
        RotateBy(slider->value());
}

// A preset click on the current choice does nothing. The 0 preset reverts instead of rotating by
// 0. For example, after dragging the slider to 90, clicking 90 only records the choice, since
// m_lastAngle is already 90.
void CRotateDlg::Choose(int index) {
    if (index < 0 || index >= 7)
        return;
    m_group->button(index)->setChecked(true);
    if (index == m_choice)
        return;
    const int angle = kAngles[index];
    if (index == kZeroAngle) {
        m_choice = index;
        SetSliderValue(m_slider, 0);
        m_angle->setText("0");
        m_lastAngle = 0;
        Revert();
        return;
    }
    m_choice = index;
    if (m_lastAngle == angle)
        return;
    SetSliderValue(m_slider, angle);
    m_angle->setText(QString::number(angle));
    RotateBy(angle);
}

// Puts the slider, edit, remembered angle and checked preset back to 0 before the preview is
// dropped.
void CRotateDlg::OnReset() {
    SetSliderValue(m_slider, 0);
    m_angle->setText("0");
    m_lastAngle = 0;
    m_choice = kZeroAngle;
    m_group->button(kZeroAngle)->setChecked(true);
    Revert();
}

}  // namespace imager
