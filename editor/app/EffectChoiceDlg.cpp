// The effect dialogs with a choice beside the slider, and Adjust RGB's three sliders.
#include <QButtonGroup>
#include <QGroupBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QSlider>
#include <bit>

#include "editor/app/EffectDialogs.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/image/Raster.h"

namespace imager {

namespace {

// Emboss kernels by the direction's button, rows from the top; each sums to 0, so flat areas
// take the offset as their grey.
const int32_t* EmbossKernel(int buttonId) {
    // The switch maps the ids in Emboss's choiceIds to these arrays. Any id not listed, None's
    // 1047 included, gets null, and then no kernel is applied.
    static const int32_t kWest[9] = {0, 0, -1, 0, 0, 0, 1, 0, 0};
    static const int32_t kSouth[9] = {0, 0, 0, -1, 0, 1, 0, 0, 0};
    static const int32_t kEastNorth[9] = {0, 0, 1, 1, 0, -1, -1, 0, 0};
    static const int32_t kNorth[9] = {0, 0, 0, 1, 0, -1, 0, 0, 0};
    static const int32_t kEast[9] = {0, 0, 1, 0, 0, 0, -1, 0, 0};
    static const int32_t kEastSouth[9] = {0, 0, 1, -1, 0, 1, -1, 0, 0};
    static const int32_t kWestNorth[9] = {0, 0, -1, 1, 0, -1, 1, 0, 0};
    static const int32_t kWestSouth[9] = {0, 0, -1, -1, 0, 1, 1, 0, 0};
    switch (buttonId) {
        case 1049: return kWest;
        case 1045: return kSouth;
        case 1070: return kEastNorth;
        case 1046: return kNorth;
        case 1048: return kEast;
        case 1072: return kEastSouth;
        case 1071: return kWestNorth;
        case 1073: return kWestSouth;
        default: return nullptr;
    }
}

// Indexed by the Add Noise choice, in the order of its buttons. randomDraws counts each mask's set
// bits, so the first three choices take one draw per pixel and the last (7) takes three.
const int kNoiseMasks[4] = {1, 2, 4, 7};

}  // namespace

ChoiceEffect EmbossEffect() {
    ChoiceEffect e;
    e.caption = ImagerLabel(IDS_FX_EMBOSS);
    e.title = ImagerLabel(IDS_FX_EMBOSS);
    e.groupTitle = ImagerLabel(IDS_FX_DIRECTION);
    e.choices = {ImagerLabel(IDS_FX_NONE),       ImagerLabel(IDS_FX_EAST_NORTH),
                 ImagerLabel(IDS_FX_WEST_NORTH), ImagerLabel(IDS_FX_EAST_SOUTH),
                 ImagerLabel(IDS_FX_WEST_SOUTH), ImagerLabel(IDS_FX_EAST),
                 ImagerLabel(IDS_FX_WEST),       ImagerLabel(IDS_FX_NORTH),
                 ImagerLabel(IDS_FX_SOUTH)};
    e.choiceIds = {1047, 1070, 1071, 1072, 1073, 1048, 1049, 1046, 1045};
    e.noneFirst = true;
    e.startChoice = 0;
    e.minimum = 0;
    e.maximum = 255;
    e.start = 127;
    // The lambda looks up the chosen index in its own copy of choiceIds. Index 1 gives 1070 and
    // the kernel listed for that id. The slider value goes in as ApplyKernel's last argument, 127
    // at the start.
    e.apply = [ids = e.choiceIds](CRaster& image, int choice, int value) {
        if (const int32_t* kernel = EmbossKernel(ids[size_t(choice)]))
            image.ApplyKernel(kernel, 3, 0, value);
    };
    return e;
}

// Add Noise has no None choice, so every choice previews. It starts on the last choice (index 3)
// with a strength of 0.
ChoiceEffect NoiseEffect() {
    ChoiceEffect e;
    e.caption = ImagerLabel(IDS_FX_ADD_NOISE);
    e.title = ImagerLabel(IDS_FX_ADD_NOISE);
    e.groupTitle = ImagerLabel(IDS_FX_NOISE_COLOR);
    e.choices = {ImagerLabel(IDS_FX_RED), ImagerLabel(IDS_FX_GREEN), ImagerLabel(IDS_FX_BLUE),
                 ImagerLabel(IDS_FX_WHITE)};
    e.choiceIds = {1054, 1055, 1056, 1057};
    e.noneFirst = false;
    e.startChoice = 3;
    e.minimum = 0;
    e.maximum = 100;
    e.start = 0;
    // Up to 500, so that the added values reach about 250 either way.
    e.apply = [](CRaster& image, int choice, int value) {
        image.AddNoise(value * 5, kNoiseMasks[choice]);
    };
    // The runner learns how many random values each pixel uses: popcount(7) = 3 for the last
    // choice, 1 for the others.
    e.randomDraws = [](int choice) { return std::popcount(unsigned(kNoiseMasks[choice])); };
    return e;
}

// Repair starts on None, so its slider stays disabled until a colour space is picked. The start of
// 25 becomes 0.25.
ChoiceEffect RepairEffect() {
    ChoiceEffect e;
    e.caption = ImagerLabel(IDS_FX_REPAIR);
    e.title = ImagerLabel(IDS_FX_REPAIR);
    e.groupTitle = ImagerLabel(IDS_FX_COLOR_MODE);
    e.choices = {ImagerLabel(IDS_FX_NONE), ImagerLabel(IDS_FX_RGB), ImagerLabel(IDS_FX_HSL),
                 ImagerLabel(IDS_FX_YUV),  ImagerLabel(IDS_FX_YIQ), ImagerLabel(IDS_FX_XYZ)};
    e.choiceIds = {1047, 1058, 1059, 1060, 1061, 1062};
    e.noneFirst = true;
    e.startChoice = 0;
    e.sliderText = ImagerLabel(IDS_FX_RADIUS);
    e.minimum = -200;
    e.maximum = 200;
    e.start = 25;
    // From -2.00 (sharpening) to 2.00; the colour space is the choice after None.
    e.apply = [](CRaster& image, int choice, int value) {
        // Choice 0 never reaches here, because the dialog reverts instead of previewing on None.
        // So choice 1 gives space 0.
        image.Repair(float(value) * 0.01f, 2, choice - 1);
    };
    return e;
}

// Buttons are numbered in the group by their index, while their object names carry the choice ids.
// startChoice must be a valid index, or the button lookup below returns null.
CChoiceEffectDlg::CChoiceEffectDlg(ChoiceEffect effect, CQivImagerDoc& doc, CQivImagerView& view,
                                   QWidget* parent)
    : CEffectDlg(doc, view, effect.caption, effect.title, parent),
      m_effect(std::move(effect)),
      m_group(new QButtonGroup(this)),
      m_choice(m_effect.startChoice),
      m_applied(m_effect.start) {
    auto* box = new QGroupBox(m_effect.groupTitle, this);
    auto* grid = new QGridLayout(box);
    // More than four choices take three columns. Emboss's nine fill three rows, Repair's six fill
    // two, and Add Noise's four sit in one row.
    const int columns = m_effect.choices.size() > 4 ? 3 : 4;
    for (int i = 0; i < m_effect.choices.size(); ++i) {
        auto* button = new QRadioButton(m_effect.choices[i], box);
        button->setObjectName(QString::number(m_effect.choiceIds[size_t(i)]));
        m_group->addButton(button, i);
        grid->addWidget(button, i / columns, i % columns);
    }
    m_group->button(m_choice)->setChecked(true);
    Body()->addWidget(box);
    m_slider = AddSlider(Body(), 1034, 1039, m_effect.sliderText, m_effect.minimum,
                         m_effect.maximum, m_effect.start, "%i");
    m_slider->setEnabled(!(m_effect.noneFirst && m_choice == 0));
    connect(m_group, &QButtonGroup::idClicked, this, &CChoiceEffectDlg::Choose);
}

void CChoiceEffectDlg::Choose(int index) {
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
    // Clicking the checked choice again would only recompute the same picture, so nothing happens.
    if (index == m_choice)
        return;
    const int previous = m_choice;
    m_choice = index;
    // None restores the picture and disables the slider. The slider keeps its value for when a
    // real choice comes back.
    if (m_effect.noneFirst && index == 0) {
        m_slider->setEnabled(false);
        Revert();
        return;
    }
    if (m_effect.noneFirst && previous == 0)
        m_slider->setEnabled(true);
    PreviewNow();
}

void CChoiceEffectDlg::PreviewNow() {
    // m_applied records the value now shown, so OnSliderStep can skip steps that end on it.
    const int choice = m_choice, value = m_slider->value();
    m_applied = value;
    const int draws = m_effect.randomDraws ? m_effect.randomDraws(choice) : 0;
    // apply, choice and value are captured by value, so later clicks cannot change an operation
    // already handed to the runner.
    Preview([apply = m_effect.apply, choice, value](CRaster& image) { apply(image, choice, value); },
            EffectPlace::kSame, draws);
}

void CChoiceEffectDlg::OnSliderStep(QSlider* slider) {
    // Nothing is previewed while None is chosen, or when a step ends on the value already shown,
    // as when a drag ends where it began.
    if (slider->value() == m_applied || (m_effect.noneFirst && m_choice == 0))
        return;
    PreviewNow();
}

// SetSliderValue blocks signals, so restoring the start triggers no preview. Revert alone brings
// the picture back.
void CChoiceEffectDlg::OnReset() {
    m_choice = m_effect.startChoice;
    m_group->button(m_choice)->setChecked(true);
    m_applied = m_effect.start;
    SetSliderValue(m_slider, m_effect.start);
    m_slider->setEnabled(!(m_effect.noneFirst && m_choice == 0));
    Revert();
}

// The three sliders have ids 1034, 1036 and 1037 and labels 1039 to 1041, each ranging from -255
// to 255 and starting at 0.
CAdjustRgbDlg::CAdjustRgbDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent)
    : CEffectDlg(doc, view, ImagerLabel(IDS_FX_ADJUST_RGB), ImagerLabel(IDS_FX_ADJUST_RGB),
                 parent) {
    const QString names[3] = {ImagerLabel(IDS_FX_RED), ImagerLabel(IDS_FX_GREEN),
                              ImagerLabel(IDS_FX_BLUE)};
    const int ids[3] = {1034, 1036, 1037};
    for (int i = 0; i < 3; ++i)
        m_sliders[i] = AddSlider(Body(), ids[i], 1039 + i, names[i], -255, 255, 0, "%i");
}

// Whichever slider moved, all three values are read and sent in one ShiftRgb call. A step that
// changes none of them is skipped.
void CAdjustRgbDlg::OnSliderStep(QSlider* /*slider*/) {
    const int r = m_sliders[0]->value(), g = m_sliders[1]->value(), b = m_sliders[2]->value();
    if (r == m_applied[0] && g == m_applied[1] && b == m_applied[2])
        return;
    m_applied[0] = r;
    m_applied[1] = g;
    m_applied[2] = b;
    Preview([r, g, b](CRaster& image) { image.ShiftRgb(r, g, b); });
}

// Setting m_applied to 0 matches the reset sliders, so a later step that leaves all three at 0 is
// skipped while Revert shows the original.
void CAdjustRgbDlg::OnReset() {
    for (int i = 0; i < 3; ++i) {
        SetSliderValue(m_sliders[i], 0);
        m_applied[i] = 0;
    }
    Revert();
}

}  // namespace imager
