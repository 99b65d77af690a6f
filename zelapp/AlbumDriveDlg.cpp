/*
 * Builds the Folder-Album drive dialog for either kind and keeps the proposed root in a read-only
 * field that only the drive choice changes. Opening shows InitialPath and selects the drive
 * holding it; each user choice of a drive shows PathForDrive. The static path functions take
 * everything as arguments, so they can be used without a dialog. OnNext alone closes the dialog
 * with OK: it checks the shown path against the record field, creates it and stores it for
 * ChosenPath.
 */
#include "zelapp/AlbumDriveDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/account/OptionBlock.h"
#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "core/ui/ZelStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"

namespace zel {
namespace {

// The id becomes the object name, so a note can be found by its control id like the other
// controls.
QLabel* Note(int id, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::number(id));
    return label;
}

}  // namespace

CAlbumDriveDlg::CAlbumDriveDlg(DriveDialogKind kind, std::string storedRoot,
                               std::vector<std::string> drives, QWidget* parent)
    : QDialog(parent),
      m_kind(kind),
      m_storedRoot(std::move(storedRoot)),
      m_drives(std::move(drives)) {
    // The controls must exist before the combo is filled and the field set.
    BuildControls();
    for (const std::string& drive : m_drives) m_driveCombo->addItem(QString::fromStdString(drive));
    const std::string path = InitialPath(m_kind, m_storedRoot, m_drives);
    const int index = FindDriveOfPath(m_drives, path);
    // A root on none of the listed drives selects the first drive while the field still shows that
    // root.
    m_driveCombo->setCurrentIndex(index >= 0 ? index : 0);
    m_pathEdit->setText(QString::fromStdString(path));
    // activated is emitted only for the user's choice, so setting the index above does not replace
    // the shown path.
    connect(m_driveCombo, &QComboBox::activated, this, [this](int i) { OnDriveChanged(i); });
}

void CAlbumDriveDlg::BuildControls() {
    const bool firstRun = m_kind == DriveDialogKind::FirstRunSetup;
    setWindowTitle(firstRun ? UiText(62000, "Drive Setup for Folder-Album")
                            : UiText(62001, "Drive for Folder-Album"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_pathEdit = new QLineEdit;
    m_pathEdit->setObjectName(QString::number(IDC_PATH));
    // Read-only: the path can change only through the drive combo.
    m_pathEdit->setReadOnly(true);
    m_pathEdit->setMinimumWidth(320);
    m_driveCombo = new QComboBox;
    m_driveCombo->setObjectName(QString::number(IDC_DRIVE));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(UiText(62002, "Path of Folder-Album:")), 0, 0);
    fields->addWidget(m_pathEdit, 0, 1);
    fields->addWidget(
        new QLabel(firstRun ? UiText(62003, "Drive for Folder-Album:")
                            : UiText(62004, "Change Drive of Folder-Album:")), 1, 0);
    fields->addWidget(m_driveCombo, 1, 1);

    // The first run reads "&Next >" and "&Exit Setup"; the change dialog uses the plain OK and
    // Cancel texts.
    auto* next = new QPushButton(firstRun ? UiText(62005, "&Next >") : ButtonText(IDOK));
    next->setObjectName(QString::number(IDC_NEXT));
    next->setDefault(true);
    auto* cancel = new QPushButton(firstRun ? UiText(62006, "&Exit Setup") : ButtonText(IDCANCEL));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(next, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // The box's own accepted signal is not connected, so the dialog closes with OK only when
    // OnNext accepts it.
    connect(next, &QPushButton::clicked, this, [this] { OnNext(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // The first run puts its notes above the fields in a "Drive Setup" group; the change dialog
    // puts the fields first and its notes below.
    if (firstRun) {
        layout->addWidget(Note(IDC_NOTE1, UiText(62007, "In Mnemora, \"Folder-Album\" is a folder that will store\nall "
                                                  "your photo and music files.")));
        layout->addWidget(Note(IDC_NOTE2, UiText(62008, "A recommended Drive for \"Folder-Album\" is shown below. "
                                                  "You\ncan select another Drive for keeping \"Folder-Album\".")));
        auto* group = new QGroupBox(UiText(62009, "Drive Setup"));
        group->setLayout(fields);
        layout->addWidget(group);
    } else {
        layout->addLayout(fields);
        layout->addWidget(Note(IDC_NOTE1, UiText(62010, "In Mnemora, \"Folder-Album\" is a folder that stores all\nyour "
                                                  "photo and music files.")));
        layout->addWidget(Note(IDC_NOTE2, UiText(62011, "Before changing Drive of Folder-Album, please make sure "
                                                  "that\nthe selected Drive has enough space for keeping "
                                                  "Folder-Album.")));
    }
    layout->addWidget(buttons);
}

UniqueSuffixStyle CAlbumDriveDlg::SuffixStyle(DriveDialogKind kind) {
    return kind == DriveDialogKind::FirstRunSetup ? UniqueSuffixStyle::Number
                                                  : UniqueSuffixStyle::NumberAndSeparator;
}

// The stored root always wins; without one the first drive's default is proposed, numbered when
// taken. With no drives the field stays empty and OnNext refuses it.
std::string CAlbumDriveDlg::InitialPath(DriveDialogKind kind, const std::string& storedRoot,
                                        const std::vector<std::string>& drives) {
    if (!storedRoot.empty())
        return storedRoot;
    if (drives.empty())
        return {};
    return MakeUniqueFolderPath(DefaultAlbumRootForDrive(drives.front()), SuffixStyle(kind));
}

// Example: the drive "/home/u/" with "/home/u/Mnemora/Folder-Album" taken proposes
// ".../Folder-Album2" at first run and ".../Folder-Album2/" in the change dialog.
std::string CAlbumDriveDlg::PathForDrive(DriveDialogKind kind, int index,
                                         const std::string& storedRoot,
                                         const std::vector<std::string>& drives) {
    // An index outside the list gives an empty path, which OnNext will not accept.
    if (index < 0 || index >= static_cast<int>(drives.size()))
        return {};
    // Back on the drive that holds the current root: the root itself, not a new folder.
    if (!storedRoot.empty() && FindDriveOfPath(drives, storedRoot) == index)
        return storedRoot;
    return MakeUniqueFolderPath(DefaultAlbumRootForDrive(drives[index]), SuffixStyle(kind));
}

std::string CAlbumDriveDlg::ShownPath() const {
    return m_pathEdit->text().toStdString();
}

void CAlbumDriveDlg::OnDriveChanged(int index) {
    m_pathEdit->setText(
        QString::fromStdString(PathForDrive(m_kind, index, m_storedRoot, m_drives)));
}

bool CAlbumDriveDlg::OnNext() {
    std::string path = ShownPath();
    // An empty path is only logged; the dialog stays without a message.
    if (path.empty()) {
        AppendLogLine("can't create empty directory");
        return false;
    }
    // Trimming first makes "/x/Folder-Album2/" and "/x/Folder-Album2" measure alike against the
    // record field.
    TrimRightChars(path, '/');
    // The root is stored in a fixed field of the account record: a longer path would be cut.
    if (!AlbumRootFitsRecord(path)) {
        const std::string text = FillPlaceholders(LoadResString(IDS_ROOT_PATH_TOO_LONG),
                                                  {path, std::to_string(OptionBlock::kMaxRoot)});
        ZelMessageBox(this, text, LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return false;
    }
    // The separator is added for MakePathDirs and removed again before the path is stored, so
    // ChosenPath never ends in one.
    path += '/';
    MakePathDirs(path);
    // Only when FileAttrKind answers 1 for the created path is it kept and the dialog accepted.
    if (FileAttrKind(path) == 1) {
        TrimRightChars(path, '/');
        m_path = path;
        accept();
        return true;
    }
    // The first run tells the user the path it could not make; the change dialog only logs it and
    // stays open without a message.
    if (m_kind == DriveDialogKind::FirstRunSetup) {
        const std::string text =
            FillPlaceholders(UiString(62516, LoadResString(57666) + " \n\n%s"), {path});
        ZelMessageBox(this, text, LoadResString(57812), MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    } else {
        AppendLogLine("can't build directory \n%s", path.c_str());
    }
    return false;
}

}  // namespace zel
