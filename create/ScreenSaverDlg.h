#pragma once
// "Create: Rezov Avadud Avedo": the screen saver output's dialog: seconds per picture, fit or
// centre, the transition and its length, photos or album pages, the destination, and whether
// to make it the desktop's screen saver.

#include <QDialog>
#include <string>
#include <vector>

#include "core/formats/ScreenSaverSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class CScreenSaverDlg : public QDialog {
public:
    CScreenSaverDlg(QWidget* owner, const std::vector<std::string>& pages, const std::string& albumName);

    ScreenSaverSettings Settings() const;
    void SetSettings(const ScreenSaverSettings& settings);
    bool AlbumPages() const;
    void SetAlbumPages(bool albumPages);
    std::string Destination() const;
    void SetDestination(const std::string& path);
    bool Install() const;
    void SetInstall(bool install);

    void OnSetAsDefault();
    void OnOK();

private:
    void OnBrowse();

    QSpinBox* m_seconds = nullptr;
    QButtonGroup* m_placement = nullptr;
    QComboBox* m_effect = nullptr;
    QComboBox* m_duration = nullptr;
    QComboBox* m_images = nullptr;
    QLineEdit* m_destination = nullptr;
    QCheckBox* m_install = nullptr;
};
