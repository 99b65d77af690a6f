/*
 * Builds what every effect dialog shares and drives its preview through a CEffectRunner.
 * BuildEffectFrame lays out the title, a body layout and the OK, Cancel and Reset column.
 * AddSlider adds a slider whose label and format it stores as properties. valueChanged updates the
 * label, calls OnSliderMoved, and calls OnSliderStep unless the thumb is held; sliderReleased ends
 * a drag. Subclasses then call Preview, which hands the operation to the runner and shows a busy
 * cursor until StepFinished. OK commits through the runner and Cancel reverts; CSliderEffectDlg
 * and SliderEffectOf supply the one-slider effects.
 */
#include "editor/app/EffectDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"
#include "editor/image/Raster.h"

namespace imager {

namespace {

// These properties store the printf format and the value label on each slider, so the slider alone
// leads to its text.
const char* kFormatProperty = "valueFormat";
const char* kLabelProperty = "valueLabel";

// Controls are named by their numeric id, so findChild can locate them by that id.
QString ObjectName(int id) {
    return QString::number(id);
}

}  // namespace

QBoxLayout* BuildEffectFrame(QDialog& dialog, const QString& title, std::function<void()> reset) {
    // The left column holds a bold title at 1.2 times the font size, then the body. A stretch
    // keeps the controls at the top, and stretch factor 1 gives this column the spare width.
    auto* outer = new QHBoxLayout(&dialog);
    auto* left = new QVBoxLayout;
    auto* heading = new QLabel(title, &dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    left->addWidget(heading);
    auto* body = new QVBoxLayout;
    left->addLayout(body);
    left->addStretch(1);
    outer->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(ImagerLabel(IDS_OK), &dialog);
    // OK, Cancel and Reset are named 1, 2 and 1035. OK is the default button, so Enter accepts.
    ok->setObjectName(ObjectName(1));
    ok->setDefault(true);
    auto* cancel = new QPushButton(ImagerLabel(IDS_CANCEL), &dialog);
    cancel->setObjectName(ObjectName(2));
    auto* resetButton = new QPushButton(ImagerLabel(IDS_RESET), &dialog);
    resetButton->setObjectName(ObjectName(1035));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(resetButton);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Reset only runs the caller's functor and leaves the dialog open.
    QObject::connect(resetButton, &QPushButton::clicked, &dialog, std::move(reset));
    return body;
}

CEffectDlg::CEffectDlg(CQivImagerDoc& doc, CQivImagerView& view, const QString& caption,
                       const QString& title, QWidget* parent)
    : QDialog(parent), m_doc(doc) {
    setWindowTitle(caption);
    setModal(true);
    // The view is captured by reference in both runner callbacks, one for previews and one for
    // placed layers.
    m_runner = std::make_unique<CEffectRunner>(
        doc, [&view](const EffectPreview* preview) { view.SetEffectPreview(preview); },
        [&view](LayerChange change) { view.LayersPlaced(std::move(change)); });
    connect(m_runner.get(), &CEffectRunner::StepFinished, this, &CEffectDlg::StepFinished);

    // OnReset is pure virtual here, so a lambda reaches it only on a click, after the subclass has
    // been fully built.
    m_body = BuildEffectFrame(*this, title, [this] { OnReset(); });
}

CEffectDlg::~CEffectDlg() = default;

QSlider* CEffectDlg::Slider(int id) const {
    // Returns null when no slider carries that id as its name.
    return findChild<QSlider*>(ObjectName(id));
}

QSlider* CEffectDlg::AddSlider(QBoxLayout* layout, int id, int labelId, const QString& text,
                               int minimum, int maximum, int start, const char* format) {
    auto* row = new QHBoxLayout;
    // An empty text adds no label before the slider.
    if (!text.isEmpty())
        row->addWidget(new QLabel(text, this));
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(ObjectName(id));
    slider->setRange(minimum, maximum);
    // Page keys or a click on the groove move five units; arrow keys move one.
    slider->setPageStep(5);
    slider->setSingleStep(1);
    slider->setMinimumWidth(220);
    auto* label = new QLabel(this);
    label->setObjectName(ObjectName(labelId));
    label->setMinimumWidth(48);
    slider->setProperty(kFormatProperty, QString::fromLatin1(format));
    slider->setProperty(kLabelProperty, QVariant::fromValue<QObject*>(label));
    row->addWidget(slider, 1);
    row->addWidget(label);
    layout->addLayout(row);
    // The keys move the first slider as soon as the dialog opens.
    if (!m_focusGiven) {
        slider->setFocus();
        m_focusGiven = true;
    }
    // The start value is set with signals blocked and before the connections below, so building
    // the dialog previews nothing.
    SetSliderValue(slider, start);
    // The label follows the thumb; the picture follows each step that is not part of a drag,
    // and a drag when it ends.
    connect(slider, &QSlider::valueChanged, this, [this, slider](int value) {
        // The label uses the stored format: "%i%%" with 40 reads 40%.
        if (QLabel* shown = ValueLabel(slider))
            shown->setText(QString::asprintf(
                slider->property(kFormatProperty).toString().toLatin1().constData(), value));
        OnSliderMoved(slider);
        // While the thumb is held, only the label and OnSliderMoved follow. The release handler
        // below sends the step.
        if (!slider->isSliderDown())
            OnSliderStep(slider);
    });
    connect(slider, &QSlider::sliderReleased, this, [this, slider] { OnSliderStep(slider); });
    return slider;
}

QLabel* CEffectDlg::ValueLabel(QSlider* slider) const {
    return qobject_cast<QLabel*>(slider->property(kLabelProperty).value<QObject*>());
}

void CEffectDlg::SetSliderValue(QSlider* slider, int value) {
    {
        // Blocking signals keeps a programmatic change from reaching OnSliderStep. The label is
        // then set by hand from the value as the slider clamped it to its range.
        const QSignalBlocker quiet(slider);
        slider->setValue(value);
    }
    if (QLabel* label = ValueLabel(slider))
        label->setText(QString::asprintf(
            slider->property(kFormatProperty).toString().toLatin1().constData(), slider->value()));
}

void CEffectDlg::Preview(std::function<void(CRaster&)> operation, EffectPlace place,
                         int randomDraws) {
    m_runner->Preview(std::move(operation), place, randomDraws);
    // Several previews before StepFinished set the busy cursor only once, and StepFinished clears
    // it once.
    if (!m_busy) {
        m_busy = true;
        setCursor(Qt::BusyCursor);
    }
}

void CEffectDlg::Revert() {
    m_runner->Revert();
}

void CEffectDlg::StepFinished() {
    if (m_busy) {
        m_busy = false;
        unsetCursor();
    }
}

void CEffectDlg::accept() {
    // The whole picture is computed while the window goes on painting; the dialog takes no
    // input meanwhile.
    setEnabled(false);
    // The wait cursor and the disabled state last through the Commit call; QDialog::accept then
    // closes the dialog.
    setCursor(Qt::WaitCursor);
    m_runner->Commit();
    unsetCursor();
    QDialog::accept();
}

void CEffectDlg::reject() {
    // Escape also reaches reject, so leaving without OK reverts the preview.
    m_runner->Revert();
    QDialog::reject();
}

CSliderEffectDlg::CSliderEffectDlg(SliderEffect effect, CQivImagerDoc& doc, CQivImagerView& view,
                                   QWidget* parent)
    : CEffectDlg(doc, view, effect.caption, effect.title, parent),
      m_effect(std::move(effect)),
      m_applied(m_effect.start) {
    // The single slider takes id 1034 and the effect's label id, with no text beside it.
    m_slider = AddSlider(Body(), 1034, m_effect.labelId, {}, m_effect.minimum, m_effect.maximum,
                         m_effect.start, m_effect.format);
}

void CSliderEffectDlg::OnSliderStep(QSlider* slider) {
    const int value = slider->value();
    // A step that ends on the value already shown, such as a drag released where it began, is not
    // recomputed.
    if (value == m_applied)
        return;
    m_applied = value;
    Preview([apply = m_effect.apply, value](CRaster& image) { apply(image, value); });
}

void CSliderEffectDlg::OnReset() {
    // m_applied returns to the start, so a later step ending there is skipped while Revert has
    // restored the picture.
    m_applied = m_effect.start;
    SetSliderValue(m_slider, m_effect.start);
    Revert();
}

std::optional<SliderEffect> SliderEffectOf(int command) {
    switch (command) {
        case ID_BRIGHTNESS:
            // The fields follow SliderEffect's order: caption, title, minimum, maximum, start,
            // format, label id, apply.
            return SliderEffect{
                ImagerLabel(IDS_FX_BRIGHTNESS),
                ImagerLabel(IDS_FX_BRIGHTNESS),
                -255,
                255,
                0,
                "%i",
                1039,
                [](CRaster& image, int v) { image.AdjustBrightnessContrast(v, 0); }};
        case ID_CONTRAST:
            return SliderEffect{
                ImagerLabel(IDS_FX_CONTRAST),
                ImagerLabel(IDS_FX_CONTRAST),
                -100,
                100,
                0,
                "%i",
                1039,
                [](CRaster& image, int v) { image.AdjustBrightnessContrast(0, v); }};
        case ID_GAMMA:
            // The slider is divided by 100, so the start of 100 gives 1.0 and 250 gives 2.5.
            return SliderEffect{ImagerLabel(IDS_FX_GAMMA),
                                ImagerLabel(IDS_FX_GAMMA),
                                10,
                                500,
                                100,
                                "%i",
                                1039,
                                [](CRaster& image, int v) { image.ApplyGamma(float(v) * 0.01f); }};
        case ID_ADJUST_SATURATION:
            return SliderEffect{ImagerLabel(IDS_FX_SATURATION),
                                ImagerLabel(IDS_FX_SATURATION),
                                -100,
                                100,
                                0,
                                "%i",
                                1067,
                                [](CRaster& image, int v) { image.ShiftHueSaturation(0, v); }};
        case ID_ADJUST_HUE:
            // The 0 to 255 range fits BYTE, so the cast keeps each value.
            return SliderEffect{
                ImagerLabel(IDS_FX_HUE),
                ImagerLabel(IDS_FX_HUE),
                0,
                255,
                0,
                "%i",
                1067,
                [](CRaster& image, int v) { image.ShiftHueSaturation(BYTE(v), 0); }};
        case ID_SOLARIZE:
            return SliderEffect{ImagerLabel(IDS_FX_SOLARIZE),
                                ImagerLabel(IDS_FX_THRESHOLD),
                                0,
                                256,
                                256,
                                "%i",
                                1039,
                                [](CRaster& image, int v) { image.Solarize(v); }};
        case ID_REMOVE_RED_EYE:
            // "%i%%" prints the value followed by a percent sign.
            return SliderEffect{ImagerLabel(IDS_FX_RED_EYE),
                                ImagerLabel(IDS_FX_RED_EYE),
                                0,
                                100,
                                0,
                                "%i%%",
                                1039,
                                [](CRaster& image, int v) { image.RemoveRedEye(v); }};
        case ID_REMOVE_WRINKLES:
            return SliderEffect{ImagerLabel(IDS_FX_WRINKLES_TITLE),
                                ImagerLabel(IDS_FX_WRINKLES),
                                -100,
                                100,
                                0,
                                "%i",
                                1039,
                                [](CRaster& image, int v) {
                                    // -100 to 100 becomes -1.00 to 1.00 for Repair in HSL.
                                    image.Repair(float(v) * 0.01f, 2, CRaster::kSpaceHsl);
                                }};
        case ID_TEXT_EFFECT:
            return SliderEffect{ImagerLabel(IDS_FX_TEXT_EFFECT),
                                ImagerLabel(IDS_FX_TEXT_EFFECT),
                                0,
                                100,
                                0,
                                "%i",
                                1067,
                                [](CRaster& image, int v) {
                                    // 0 to 100 becomes 0 to 1.00 in YUV.
                                    image.Repair(float(v) * 0.01f, 2, CRaster::kSpaceYuv);
                                }};
        // For any other command MakeEffectDialog falls through to its own switch.
        default: return std::nullopt;
    }
}

}  // namespace imager
