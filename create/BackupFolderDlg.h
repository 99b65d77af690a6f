#pragma once
// "Create: Mnemora Backup Folder": takes the folder that receives the three backup archives of
// the whole Folder-Album (Photo Organizer, Background Music, Photo Protector).

#include <QDialog>
#include <string>

class QLineEdit;

class CBackupFolderDlg : public QDialog {
public:
    explicit CBackupFolderDlg(QWidget* owner);

    std::string Destination() const;
    void SetDestination(const std::string& path);
    void OnOK();

private:
    void OnBrowse();

    QLineEdit* m_destination = nullptr;
};
