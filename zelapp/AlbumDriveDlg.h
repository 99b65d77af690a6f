#pragma once
// The two Folder-Album drive dialogs: the first-run set-up ("Drive Setup for Folder-Album") and
// the change from the Options panel ("Drive for Folder-Album"). Both propose a root on one of
// the fixed drives, numbered when the default is taken, and create it on OK; they differ in
// their texts, in how a taken path is numbered and in how a folder that cannot be made is told.

#include <QDialog>
#include <string>
#include <vector>

#include "zelapp/AlbumRootPaths.h"

class QComboBox;
class QLineEdit;

namespace zel {

enum class DriveDialogKind { FirstRunSetup, Change };

class CAlbumDriveDlg : public QDialog {
public:
    // Control ids, also the controls' object names.
    static constexpr int IDC_PATH = 1090, IDC_DRIVE = 1135, IDC_NEXT = 1003;
    static constexpr int IDC_NOTE1 = 1066, IDC_NOTE2 = 1067;

    CAlbumDriveDlg(DriveDialogKind kind, std::string storedRoot, std::vector<std::string> drives,
                   QWidget* parent = nullptr);

    // After OK: the created root, without a trailing separator.
    const std::string& ChosenPath() const { return m_path; }
    std::string ShownPath() const;

    // The path proposed on opening, and after the user chose drive `index`.
    static std::string InitialPath(DriveDialogKind kind, const std::string& storedRoot,
                                   const std::vector<std::string>& drives);
    static std::string PathForDrive(DriveDialogKind kind, int index, const std::string& storedRoot,
                                    const std::vector<std::string>& drives);

    void OnDriveChanged(int index);
    // Button 1003: creates the shown path and closes with OK; false while the dialog stays.
    bool OnNext();

private:
    static UniqueSuffixStyle SuffixStyle(DriveDialogKind kind);
    void BuildControls();

    DriveDialogKind m_kind;
    std::string m_storedRoot;
    std::vector<std::string> m_drives;
    std::string m_path;
    QLineEdit* m_pathEdit = nullptr;
    QComboBox* m_driveCombo = nullptr;
};

// The first-run dialog.
class CAlbumDriveSetupDlg : public CAlbumDriveDlg {
public:
    CAlbumDriveSetupDlg(std::string storedRoot, std::vector<std::string> drives,
                        QWidget* parent = nullptr)
        : CAlbumDriveDlg(DriveDialogKind::FirstRunSetup, std::move(storedRoot), std::move(drives),
                         parent) {}
};

}  // namespace zel
