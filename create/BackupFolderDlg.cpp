/*
 * Dialog for the backup folder. It proposes a free folder name on the desktop and lets the user
 * browse for another parent folder. On OK, the destination is checked against every source folder
 * and then passed to AcceptDestination before the dialog is accepted. m_sources is fixed at
 * construction and read only by OnOK.
 */
#include "create/BackupFolderDlg.h"

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "core/files/MessageFormat.h"
#include "core/ui/ZelMessageBox.h"
#include "core/ui/ZelStrings.h"
#include "core/files/PathUtils.h"
#include "create/BackupZip.h"
#include "create/OutputDestination.h"
#include "create/OutputDialogRows.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "core/ui/UiText.h"
#include "platform/ShownPaths.h"

namespace {

// The backup's folder, as the language names it.
std::string BackupFolderName() {
    return UiString(57650, "Mnemora Backup Folder");
}

}  // namespace

CBackupFolderDlg::CBackupFolderDlg(QWidget* owner, std::vector<std::string> sources)
    : QDialog(owner), m_sources(std::move(sources)) {
    setWindowTitle(UiText(62200, "Create: Mnemora Backup Folder"));
    setFont(QFont("Arial", 8));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiText(62201, "Destination for Mnemora Backup Folder:"), this));
    layout->addLayout(MakeDestinationRow(this, "1018", m_destination, [this] { OnBrowse(); }));
    auto* notes = new QLabel(UiText(62263,
        "Note:\nOK creates a Mnemora Backup Folder for backing up Mnemora.\n"
        "Photo Organizer, Photo Protector and Background Music are backed up as compressed ZIP "
        "files, which are moved into the backup folder for your backup storage.\n"
        "The files of Photo Protector stay enciphered (*.ejp) in the backup."),
        this);
    notes->setWordWrap(true);
    layout->addWidget(notes);
    layout->addLayout(MakeOkCancelRow(this, "1017", "1013", [this] { OnOK(); }));
    // The first proposal is the localized backup folder name on the desktop, numbered by
    // FirstFreeDestination when that name is taken.
    SetDestination(FirstFreeDestination(platform::DesktopFolder(), BackupFolderName(), "", true));
}

std::string CBackupFolderDlg::Destination() const {
    return platform::PathOfShownText(m_destination->text());
}

void CBackupFolderDlg::SetDestination(const std::string& path) {
    m_destination->setText(QString::fromStdString(path));
}

void CBackupFolderDlg::OnBrowse() {
    // A cancelled folder browser returns an empty string, which leaves the current destination
    // unchanged.
    QString chosen = QFileDialog::getExistingDirectory(this, SelectDestinationTitle());
    if (chosen.isEmpty())
        return;
    // Trailing slashes are chopped but a lone "/" stays, so "/mnt/disk/" gives "/mnt/disk".
    while (chosen.size() > 1 && chosen.endsWith('/'))
        chosen.chop(1);
    // The backup folder is proposed inside the chosen folder, not as the chosen folder itself.
    SetDestination(FirstFreeDestination(platform::PathOfShownText(chosen), BackupFolderName(), "", true));
}

void CBackupFolderDlg::OnOK() {
    const std::string destination = Destination();
    // An empty field just keeps the dialog open, with no message.
    if (destination.empty())
        return;
    // Each archive would otherwise pack the archives written before it, and itself.
    for (const std::string& source : m_sources) {
        // The first source that contains the destination is named in the warning, and the dialog
        // stays open for another choice.
        if (IsWithinFolder(destination, source)) {
            zel::ZelMessageBox(this,
                               FillPlaceholders(UiString(62274, "The backup folder cannot be kept inside a folder it "
                                                                "backs up (%s). Please choose another destination."),
                                                {source}),
                               UiString(zel::IDS_WARNING_CAPTION, "Warning!"), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // AcceptDestination is reached only after every source has passed, so no question is asked
    // about a destination that is refused anyway.
    if (!AcceptDestination(this, destination, true))
        return;
    accept();
}
