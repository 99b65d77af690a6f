/*
 * Holds the album backup dialog and the rule that maps a typed destination to the archive that is
 * actually written. BackupZipTargetOf splits the text into its parent folder and stem. ZipPath
 * rebuilds "<folder>/<stem>.zip" from those, and OnOK checks that path, not the raw text, against
 * the backed-up folder and through AcceptDestination.
 */
#include "create/BackupZipDlg.h"

#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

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

namespace fs = std::filesystem;

// "/home/u/Desktop/backup.tar" gives folder "/home/u/Desktop" and base "backup". A bare "notes"
// has no parent, so the folder becomes "." and the path "./notes.zip".
BackupZipTarget BackupZipTargetOf(const std::string& destination) {
    const fs::path path(destination);
    BackupZipTarget target;
    target.folder = path.parent_path().string();
    if (target.folder.empty())
        target.folder = ".";
    // Only the last extension goes: "a.tar.gz" keeps the stem "a.tar" and becomes "a.tar.zip".
    target.baseName = path.stem().string();
    return target;
}

CBackupZipDlg::CBackupZipDlg(QWidget* owner, const std::string& folder, const std::string& shownPath)
    : QDialog(owner), m_folder(folder) {
    setWindowTitle(UiText(62207, "Create: Album Backup File (*.zip)"));
    setFont(QFont("Arial", 8));
    auto* layout = new QVBoxLayout(this);
    // Trailing slashes are stripped first so filename() yields the last part: "Working/Trip/"
    // shows as "Trip".
    std::string relative = shownPath;
    while (relative.size() > 1 && relative.back() == '/')
        relative.pop_back();
    const std::string name = fs::path(relative).filename().string();
    auto* album = new QLabel(
        QString::fromStdString(FillPlaceholders(UiString(62270, "Selected Folder/Album for Backup: %s"), {name})), this);
    album->setObjectName("1044");
    layout->addWidget(album);
    auto* path = new QLabel(QString::fromStdString(FillPlaceholders(UiString(62269, "Path: %s"), {relative})), this);
    path->setObjectName("1045");
    layout->addWidget(path);
    QFont bold("Arial", 10, QFont::Bold);
    auto* note = new QLabel(UiText(62208, "All Photos and Album Pages of the Selected Folder/Album will be backed up."), this);
    note->setFont(bold);
    layout->addWidget(note);
    layout->addWidget(new QLabel(UiText(62209, "Destination for Album Backup File (*.zip):"), this));
    layout->addLayout(MakeDestinationRow(this, "1018", m_destination, [this] { OnBrowse(); }));
    layout->addLayout(MakeOkCancelRow(this, "1070", "1013", [this] { OnOK(); }));
    // The default proposal is a free name for the localized backup file, with the ".zip"
    // extension, on the desktop.
    SetDestination(FirstFreeDestination(platform::DesktopFolder(), UiString(57905, "Album Backup File"), ".zip", false));
}

std::string CBackupZipDlg::Destination() const {
    return platform::PathOfShownText(m_destination->text());
}

void CBackupZipDlg::SetDestination(const std::string& path) {
    m_destination->setText(QString::fromStdString(path));
}

std::string CBackupZipDlg::ZipPath() const {
    return BackupZipTargetOf(Destination()).Path();
}

void CBackupZipDlg::OnBrowse() {
    // BrowseDestinationFile writes the pick into m_destination itself. The filter offers zip
    // archives first, then all files.
    BrowseDestinationFile(this, m_destination, UiText(62276, "Destination for Album Backup File (*.zip)"),
                          FileFilter(UiText(62277, "Album Backup File"), "*.zip") + ";;" + AllFilesFilter());
}

void CBackupZipDlg::OnOK() {
    // An empty field keeps the dialog open without a message.
    if (Destination().empty())
        return;
    const std::string zipPath = ZipPath();
    // The check uses the real archive path, so a typed extension cannot slip the file into the
    // backed-up folder.
    if (IsWithinFolder(zipPath, m_folder)) {
        zel::ZelMessageBox(this,
                           UiString(62275, "The backup file cannot be kept inside the folder it backs up. "
                                           "Please choose another destination."),
                           UiString(zel::IDS_WARNING_CAPTION, "Warning!"), MB_OK | MB_ICONWARNING);
        return;
    }
    // The question names the archive that will be replaced, whatever extension was typed.
    if (!AcceptDestination(this, zipPath, false))
        return;
    accept();
}
