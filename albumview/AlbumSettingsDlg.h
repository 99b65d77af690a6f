#pragma once
// CAlbumSettingsDlg: how an album looks and behaves: cover and inside-page themes with their
// previews, background music, page-turn effect, speed and sound, autoplay interval and the
// backdrop with its colour. The caller fills the members from a settings record, runs the
// dialog and, on Accepted, copies them back; the dialog never reads or writes a settings file.
// One dialog serves the album on show (mode 0), the defaults (mode 1) and the organizer (mode
// 2, without autoplay and backdrop, with the editor for its cover page).

#include "albumview/FolderRows.h"
#include "core/formats/AlbumSettings.h"
#include "platform/wintypes.h"

#include <QDialog>

#include <functional>
#include <string>

class CMusicFileList;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class CAlbumSettingsDlg : public QDialog {
public:
    explicit CAlbumSettingsDlg(QWidget* parent = nullptr);

    // Filled by the caller before exec(), read back after Accepted.
    QWidget* m_pOwner = nullptr;  // hidden with the dialog while the image editor runs
    int m_nSeconds = 1;           // autoplay interval minus one, 0..59
    int m_nEffect = 1;
    int m_nSpeed = 1;
    int m_bBackdrop = 0;
    std::string m_szInsideLabel;
    std::string m_szCover = "Simple Blue";  // may come back as "User Edited Cover"
    std::string m_szInside = "Special Plain";
    std::string m_szMusic;      // full path; empty for none
    std::string m_szFlipSound;  // sound name; empty for none
    std::string m_szCaption;
    COLORREF m_crBackdrop = 0;
    int m_nMode = 1;
    std::string m_szCoverPageFile;  // the user-edited cover page (modes 0 and 2)

    // What the dialog draws on.
    std::string m_szMusicFolder;  // the Background Music folder
    FileListSource m_musicSource;
    // The default record (Set As Default of mode 0), its music as a full path.
    AlbumSettings m_Defaults = AlbumSettings::Defaults();
    // The organizer's cover theme (what an undone cover page of mode 2 falls back to).
    std::string m_szOrgCover;
    // A skin picture by its entry name ("bkimage\cover\<theme>.bmp"); null when missing.
    std::function<QImage(const std::string& entry)> loadSkinImage;
    // Plays a page-turn sound by its name (the Test Sound button).
    std::function<void(const std::string&)> playSound;
    // Runs the image editor on the cover page over the theme's cover and waits for it.
    std::function<void(const std::string& pageFile, const std::string& theme)> editCoverPage;
    // Shows an information note; a box over the dialog unless replaced.
    std::function<void(const std::string&)> showNote;

    // Whether `path` names a file inside the Background Music folder (after normalising, so
    // ".." and a sibling folder that merely begins with the same name are not inside).
    static bool IsInsideMusicFolder(const std::string& path, const std::string& musicFolder);

    void Populate();  // the members into the controls; exec() does it first
    void Collect();   // the controls into the members; OK does it
    void SetAsDefault();
    void EditCoverPage();

    int exec() override;

protected:
    // Enter moves on to the next control; only OK closes the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The theme a position of the cover list stands for.
    std::string CoverNameAt(int position) const;
    bool HasUserEditedCover() const;
    void OnCoverChanged(int position);
    void OnInsideChanged(int position);
    void ShowPreview(QLabel* preview, const std::string& entry);
    void ShowCoverPreview();
    void ShowInsidePreview();
    void ShowMusic(const std::string& path);
    void InsertUserEditedCover();
    void SelectCoverQuietly(int position);
    void PaintSwatch();

    QComboBox* m_cover;
    QComboBox* m_inside;
    QLabel* m_insideTitle;
    QLabel* m_coverPreview;
    QLabel* m_insidePreview;
    QComboBox* m_music;
    CMusicFileList* m_musicList;
    QComboBox* m_sound;
    QComboBox* m_effect;
    QComboBox* m_speed;
    QComboBox* m_seconds;
    QCheckBox* m_backdrop;
    QPushButton* m_swatch;
    QPushButton* m_editCover;
    std::vector<QWidget*> m_albumOnly;  // autoplay and backdrop
    COLORREF m_swatchColor = 0;
    int m_nCoverPos = 0;
};
