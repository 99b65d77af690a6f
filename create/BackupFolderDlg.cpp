#include "create/BackupFolderDlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/files/FileUtils.h"
#include "core/ui/ZelMessageBox.h"
#include "create/OutputDestination.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"

namespace {
const char kFolderName[] = "Mnemora Backup Folder";
}

CBackupFolderDlg::CBackupFolderDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Create: Mnemora Backup Folder");
    setFont(QFont("Arial", 8));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Destination for Mnemora Backup Folder:", this));
    auto* row = new QHBoxLayout;
    m_destination = new QLineEdit(this);
    m_destination->setObjectName("1018");
    m_destination->setMinimumWidth(360);
    row->addWidget(m_destination);
    auto* browse = new QPushButton("&Browse...", this);
    browse->setObjectName("1010");
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    row->addWidget(browse);
    layout->addLayout(row);
    auto* notes = new QLabel(
        "Note:\nOK creates a Mnemora Backup Folder for backing up Mnemora.\n"
        "Photo Organizer, Photo Protector and Background Music are backed up as compressed ZIP "
        "files, which are moved into the backup folder for your backup storage.\n"
        "The files of Photo Protector stay enciphered (*.ejp) in the backup.",
        this);
    notes->setWordWrap(true);
    layout->addWidget(notes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("1017");
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("1013");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    SetDestination(FirstFreeDestination(platform::DesktopFolder(), kFolderName, "", true));
}

std::string CBackupFolderDlg::Destination() const {
    return m_destination->text().toStdString();
}

void CBackupFolderDlg::SetDestination(const std::string& path) {
    m_destination->setText(QString::fromStdString(path));
}

void CBackupFolderDlg::OnBrowse() {
    QString chosen = QFileDialog::getExistingDirectory(this, "Select Destination");
    if (chosen.isEmpty())
        return;
    while (chosen.size() > 1 && chosen.endsWith('/'))
        chosen.chop(1);
    SetDestination(FirstFreeDestination(chosen.toStdString(), kFolderName, "", true));
}

void CBackupFolderDlg::OnOK() {
    const std::string destination = Destination();
    if (destination.empty())
        return;
    if (FileAttrKind(destination) == 1 &&
        zel::ZelMessageBox(this, destination + " already exists. \n\nDo you want to replace it? ",
                           "Warning!", MB_YESNO | MB_ICONWARNING | MB_TOPMOST) != 6)
        return;
    accept();
}
