#pragma once
// CAlbumSettingsDlg: how an album looks and behaves: cover and inside-page themes, background
// music, page-turn effect, speed and sound, autoplay interval and the backdrop with its colour.
// The caller fills the members from a settings record, runs the dialog and, on Accepted, copies
// them back; the dialog never reads or writes a settings file. One dialog serves the album on
// show (mode 0), the defaults (mode 1) and the organizer (mode 2, without autoplay and backdrop).

#include "platform/wintypes.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;

class CAlbumSettingsDlg : public QDialog {
public:
    explicit CAlbumSettingsDlg(QWidget* parent = nullptr);

    // Filled by the caller before exec(), read back after Accepted.
    int m_nSeconds = 1;  // autoplay interval minus one, 0..59
    int m_nEffect = 1;
    int m_nSpeed = 1;
    int m_bBackdrop = 0;
    std::string m_szCover = "Simple Blue";
    std::string m_szInside = "Special Plain";
    std::string m_szMusic;      // full path; empty for none
    std::string m_szFlipSound;  // sound name; empty for none
    std::string m_szCaption;
    COLORREF m_crBackdrop = 0;
    int m_nMode = 1;
    std::string m_szMusicFolder;  // the Background Music folder
    // Plays a page-turn sound by its name (the Test Sound button).
    std::function<void(const std::string&)> playSound;

    // Whether `path` names a file inside the Background Music folder (after normalising, so
    // ".." and a sibling folder that merely begins with the same name are not inside).
    static bool IsInsideMusicFolder(const std::string& path, const std::string& musicFolder);

    void Populate();   // the members into the controls; exec() does it first
    void Collect();    // the controls into the members; OK does it
    void SetAsDefault();

    int exec() override;

private:
    QComboBox* m_cover;
    QComboBox* m_inside;
    QComboBox* m_music;
    QComboBox* m_sound;
    QComboBox* m_effect;
    QComboBox* m_speed;
    QComboBox* m_seconds;
    QCheckBox* m_backdrop;
    QPushButton* m_swatch;
    COLORREF m_swatchColor = 0;
    void PaintSwatch();
};
