#pragma once
// "Create: Mnemora Backup Folder": takes the folder that receives the three backup archives of
// the whole Folder-Album (Photo Organizer, Background Music, Photo Protector).

#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;

class CBackupFolderDlg : public QDialog {
public:
    // `sources`: the folders to be backed up; the destination may lie inside none of them.
    explicit CBackupFolderDlg(QWidget* owner, std::vector<std::string> sources = {});

    std::string Destination() const;
    void SetDestination(const std::string& path);
    void OnOK();

private:
    void OnBrowse();

    QLineEdit* m_destination = nullptr;
    std::vector<std::string> m_sources;
};
