#pragma once
// CEffectDlg: what every effect dialog shares. A title, its own controls, and OK, Cancel and
// Reset. Moving a slider shows its value at once; the picture is recomputed when the value
// really changes and the thumb is not being dragged (a drag is computed when it ends), always
// starting again from the picture as it was, so effects never pile up. OK keeps the effect as
// one undoable step, Cancel (also Escape and the close box) leaves the picture as it was, Reset
// puts the controls and the picture back and keeps the dialog open.
//
// CSliderEffectDlg is the effect dialog that has only the slider: Brightness, Contrast, Gamma
// Correction, Saturation, Hue, Solarize, Remove Red Eye, Remove Wrinkles and Text Effect.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "editor/app/EffectRunner.h"

class CQivImagerDoc;
class CRaster;
class QBoxLayout;
class QLabel;
class QPushButton;
class QSlider;

namespace imager {

class CQivImagerView;

// The frame of every effect dialog: the title over the dialog's own controls, and the OK,
// Cancel and Reset column beside them. Answers the layout for the controls.
QBoxLayout* BuildEffectFrame(QDialog& dialog, const QString& title, std::function<void()> reset);

class CEffectDlg : public QDialog {
    Q_OBJECT
public:
    CEffectDlg(CQivImagerDoc& doc, CQivImagerView& view, const QString& caption,
               const QString& title, QWidget* parent);
    ~CEffectDlg() override;

    CEffectRunner& Runner() { return *m_runner; }
    // The dialog's controls for tests and the walk-through: found by their names.
    QSlider* Slider(int id) const;

public slots:
    void accept() override;
    void reject() override;

protected:
    // A slider with its value label under `layout`; `format` is printf-style ("%i", "%i%%").
    QSlider* AddSlider(QBoxLayout* layout, int id, int labelId, const QString& text, int minimum,
                       int maximum, int start, const char* format);
    void SetSliderValue(QSlider* slider, int value);
    QLabel* ValueLabel(QSlider* slider) const;
    // Called on every move of a slider, the thumb's drag included.
    virtual void OnSliderMoved(QSlider* /*slider*/) {}
    // Called after a user step of a slider ended (click, key, end of a drag).
    virtual void OnSliderStep(QSlider* slider) = 0;
    virtual void OnReset() = 0;
    // A preview step of the effect; the wait cursor shows until it is on the screen.
    void Preview(std::function<void(CRaster&)> operation, EffectPlace place = EffectPlace::kSame,
                 int randomDraws = 0);
    void Revert();
    QBoxLayout* Body() const { return m_body; }
    CQivImagerDoc& Document() { return m_doc; }

private:
    void StepFinished();

    CQivImagerDoc& m_doc;
    std::unique_ptr<CEffectRunner> m_runner;
    QBoxLayout* m_body = nullptr;
    bool m_busy = false;
    bool m_focusGiven = false;
};

// One slider, its range, start value and label format, and what it does for a value.
struct SliderEffect {
    QString caption;
    QString title;
    int minimum;
    int maximum;
    int start;
    const char* format;
    int labelId;
    std::function<void(CRaster&, int)> apply;
};

class CSliderEffectDlg : public CEffectDlg {
    Q_OBJECT
public:
    CSliderEffectDlg(SliderEffect effect, CQivImagerDoc& doc, CQivImagerView& view,
                     QWidget* parent);

protected:
    void OnSliderStep(QSlider* slider) override;
    void OnReset() override;

private:
    SliderEffect m_effect;
    QSlider* m_slider;
    int m_applied;
};

// The single-slider effect of a command; none for other commands.
std::optional<SliderEffect> SliderEffectOf(int command);

}  // namespace imager
