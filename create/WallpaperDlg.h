#pragma once
// "Create: Vazodizoz Aredevuro": the wallpaper output's dialog. The user picks one photo of the
// album's folder, the content (the photo or its album page), grey or colour, the style and the
// destination; OK writes the bitmap and, when asked, makes it the desktop background.

#include <QDialog>
#include <functional>

#include "albumview/FolderRows.h"
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class CPhotoFileList;

class CWallpaperDlg : public QDialog {
public:
    // `folder` is the folder whose photos are listed first (the user may browse the Folder-Album
    // from there); `callerPath` the organizer's selection; `photos` reads the folders.
    CWallpaperDlg(QWidget* owner, const std::string& folder, const std::string& callerPath,
                  FileListSource photos);

    // Makes the page model in a folder (the main frame's); see WallpaperRequest.
    void SetPageModelMaker(std::function<std::string(const std::string&)> maker) {
        m_makePageModel = std::move(maker);
    }
    // Asked about the chosen photo before anything is written; false keeps the dialog open and
    // writes nothing (the photo of the Photo Protector whose user declined).
    void SetPictureCheck(std::function<bool(const std::string&)> check) { m_checkPicture = std::move(check); }
    // Sets the desktop background; the platform's own by default (tests stand in).
    void SetBackgroundSetter(std::function<bool(const std::string&, int style)> setter) {
        m_setBackground = std::move(setter);
    }

    std::string Destination() const;
    void SetDestination(const std::string& path);
    std::string SelectedPicture() const;
    bool SelectRow(int row);
    int RowCount() const;
    void SetChoices(bool albumPage, bool grey, int style, bool install);
    // Whether OK also set the desktop background (known only after OK).
    bool BackgroundWasSet() const { return m_backgroundSet; }
    bool InstallAsked() const { return m_install; }

    // The OK button's work; the dialog ends with OK only when the bitmap was written.
    void OnOK();

private:
    void ChooseFirstRow(const std::string& callerPath);
    void OnRowChanged();
    void OnBrowse();

    CPhotoFileList* m_list = nullptr;
    QLineEdit* m_selected = nullptr;
    QLineEdit* m_destination = nullptr;
    QLabel* m_preview = nullptr;
    QButtonGroup* m_content = nullptr;
    QButtonGroup* m_style = nullptr;
    QCheckBox* m_grey = nullptr;
    QCheckBox* m_installBox = nullptr;
    std::function<std::string(const std::string&)> m_makePageModel;
    std::function<bool(const std::string&)> m_checkPicture;
    std::function<bool(const std::string&, int)> m_setBackground;
    bool m_install = false;
    bool m_backgroundSet = false;
};

// The texts of the wallpaper's completion box for whether the background was asked for and set.
std::string WallpaperDoneNote(bool installAsked, bool backgroundSet);
