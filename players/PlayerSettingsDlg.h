#pragma once
// "Setting": the player's page turns, autoplay interval, sound, music and backdrop for this run.
// Nothing is written anywhere: a player never keeps settings on the recipient's machine.

#include <QDialog>

#include "platform/wintypes.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace player {

class CMainFrame;

class CPlayerSettingsDlg : public QDialog {
public:
    explicit CPlayerSettingsDlg(CMainFrame& frame);

    // Runs the dialog; OK applies its values to the frame. IDOK or IDCANCEL.
    int DoModal();

    // "Set As &Default": the frame reads the album's own settings again and the dialog shows them.
    void OnSetAsDefault();
    // Takes the controls' values into the frame.
    void Apply();

    QComboBox* SecondsCombo() const { return m_seconds; }
    QCheckBox* SoundCheck() const { return m_sound; }
    QCheckBox* MusicCheck() const { return m_music; }

private:
    void ShowFrameValues();
    void PaintSwatch();

    CMainFrame& m_frame;
    bool m_soundAvailable = true;
    bool m_musicAvailable = true;
    COLORREF m_colour = 0;
    QComboBox* m_seconds = nullptr;
    QComboBox* m_effect = nullptr;
    QComboBox* m_speed = nullptr;
    QCheckBox* m_music = nullptr;
    QCheckBox* m_sound = nullptr;
    QCheckBox* m_backdrop = nullptr;
    QPushButton* m_swatch = nullptr;
};

}  // namespace player
