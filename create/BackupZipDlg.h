#pragma once
// "Create: Album Backup File (*.zip)": the album backup's dialog. It shows the folder to back
// up and takes the destination; OK asks before replacing the archive that will really be
// written (the destination with ".zip") and refuses a destination inside the folder itself.

#include <QDialog>
#include <string>

class QLineEdit;

class CBackupZipDlg : public QDialog {
public:
    // `folder` is the folder to back up; `shownPath` its path below the Folder-Album as the tree
    // shows it (the working folder under the language's name), whose last part names it.
    CBackupZipDlg(QWidget* owner, const std::string& folder, const std::string& shownPath);

    std::string Destination() const;
    void SetDestination(const std::string& path);
    // The archive the destination really names: its folder, its base name and ".zip".
    std::string ZipPath() const;

    void OnOK();

private:
    void OnBrowse();

    std::string m_folder;
    QLineEdit* m_destination = nullptr;
};

// The archive a typed destination names: "<folder>/<base name>.zip" (any other extension is
// replaced), split into its folder and base name.
struct BackupZipTarget {
    std::string folder;
    std::string baseName;
    std::string Path() const { return folder + "/" + baseName + ".zip"; }
};
BackupZipTarget BackupZipTargetOf(const std::string& destination);
