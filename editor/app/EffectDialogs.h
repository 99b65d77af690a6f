#pragma once
// The effect dialogs that have more than one slider: a choice beside the slider (Emboss, Add
// Noise, Repair), three sliders (Adjust RGB), two sizes (Resize Region, Convert Image Size), an
// angle (Rotate) and a second picture (Mix). They share CEffectDlg's behaviour.

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "editor/app/EffectDlg.h"
#include "editor/strings/ImagerStrings.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace imager {

// A slider beside a group of choices. With `noneFirst` the first choice is "None": it
// disables the slider and puts the picture back.
struct ChoiceEffect {
    QString caption;
    QString title;
    QString groupTitle;
    QStringList choices;
    std::vector<int> choiceIds;
    bool noneFirst;
    int startChoice;
    QString sliderText;
    int minimum;
    int maximum;
    int start;
    // What choice and value do, and how many random values a pixel takes.
    std::function<void(CRaster&, int choice, int value)> apply;
    std::function<int(int choice)> randomDraws;
};

class CChoiceEffectDlg : public CEffectDlg {
    Q_OBJECT
public:
    CChoiceEffectDlg(ChoiceEffect effect, CQivImagerDoc& doc, CQivImagerView& view,
                     QWidget* parent);
    // Checks the choice as a click on it would.
    void Choose(int index);

protected:
    void OnSliderStep(QSlider* slider) override;
    void OnReset() override;

private:
    void PreviewNow();

    ChoiceEffect m_effect;
    QButtonGroup* m_group;
    QSlider* m_slider;
    int m_choice;
    int m_applied;
};

// Emboss, Add Noise and Repair.
ChoiceEffect EmbossEffect();
ChoiceEffect NoiseEffect();
ChoiceEffect RepairEffect();

class CAdjustRgbDlg : public CEffectDlg {
    Q_OBJECT
public:
    CAdjustRgbDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent);

protected:
    void OnSliderStep(QSlider* slider) override;
    void OnReset() override;

private:
    QSlider* m_sliders[3];
    int m_applied[3] = {0, 0, 0};
};

// Resize Region (the floating selection) and Convert Image Size (the whole picture): width and
// height in percent, 1 to 200.
class CResizeRegionDlg : public CEffectDlg {
    Q_OBJECT
public:
    CResizeRegionDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent,
                     const QString& caption = ImagerLabel(IDS_FX_RESIZE_REGION));
    QCheckBox* AspectBox() const { return m_aspect; }

protected:
    void OnSliderMoved(QSlider* slider) override;
    void OnSliderStep(QSlider* slider) override;
    void OnReset() override;

private:
    void PreviewSize(int width, int height);
    void AspectToggled(bool keep);

    QSlider* m_width;
    QSlider* m_height;
    QCheckBox* m_aspect;
    int m_appliedWidth = 100;
    int m_appliedHeight = 100;
};

class CConvertSizeDlg : public CResizeRegionDlg {
    Q_OBJECT
public:
    CConvertSizeDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent)
        : CResizeRegionDlg(doc, view, parent, ImagerLabel(IDS_FX_CONVERT_SIZE)) {}
};

class CRotateDlg : public CEffectDlg {
    Q_OBJECT
public:
    CRotateDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent);
    // Checks the angle button as a click would; index in the order -270 .. 270.
    void Choose(int index);
    QString AngleText() const;

protected:
    void OnSliderStep(QSlider* slider) override;
    void OnReset() override;

private:
    void RotateBy(int angle);

    QButtonGroup* m_group;
    QSlider* m_slider;
    QLineEdit* m_angle;
    int m_choice = 3;  // "0"
    int m_lastAngle = 0;
    bool m_turnsSelection;
};

class CMixDlg : public CEffectDlg {
    Q_OBJECT
public:
    CMixDlg(CQivImagerDoc& doc, CQivImagerView& view, QWidget* parent);
    // Loads the second picture as "Select Image.." does after its file dialog.
    bool UseSecondPicture(const std::string& path);

protected:
    void OnSliderStep(QSlider* slider) override;
    void OnReset() override;

private:
    void SelectImage();

    std::shared_ptr<const CRaster> m_second;
    QLineEdit* m_path;
    QSlider* m_slider;
    int m_applied = 0;
};

}  // namespace imager
