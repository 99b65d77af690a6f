/*
 * Builds the autorun CD dialog: the album header, a destination row, a remark, and a button row
 * that also offers password and description. The destination field is the only store of the
 * folder. Destination() reads it back through PathOfShownText, and OnBrowse and OnOK both start
 * from it. The password and description are kept only when the password dialog ends with IDOK.
 */
#include "create/AutorunCdDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "create/OutputDestination.h"
#include "create/OutputDialogRows.h"
#include "create/OutputSupport.h"
#include "create/SetAlbumPasswordDlg.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "core/ui/UiText.h"
#include "platform/ShownPaths.h"

namespace {

// The folder the disc is made in, as the language names it.
std::string CdFolderName() {
    return UiString(57903, "CD_Folder");
}

}  // namespace

CAutorunCdDlg::CAutorunCdDlg(QWidget* owner, const AlbumHeader& album) : QDialog(owner) {
    setWindowTitle(UiText(62224, "Create: Autorun Photo Album CD"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(new CAlbumHeaderPanel(this, album));
    layout->addSpacing(8);
    layout->addWidget(new QLabel(UiText(62225, "Destination Folder for Album CD [CD_Folder]:"), this));
    layout->addLayout(MakeDestinationRow(this, "1014", m_destination, [this] { OnBrowse(); }));
    auto* remark = new QLabel(UiText(62262, "An Autorun Photo Album CD will be created from Selected Album. You "
                                     "just need to burn a CD that ONLY contains all the files of the "
                                     "Destination Folder [CD_Folder]."),
                              this);
    remark->setWordWrap(true);
    layout->addWidget(remark);
    QHBoxLayout* buttons = MakeOkCancelRow(this, "1070", "1013", [this] { OnOK(); });
    AddLeftButton(this, buttons, UiText(62244, "&Add Password && Description"), "1016", [this] { OnAddPassword(); });
    layout->addLayout(buttons);
    // SetDestination writes into m_destination, so it must run after MakeDestinationRow has made
    // the row that fills that pointer.
    SetDestination(DefaultDestination());
    resize(600, sizeHint().height());
}

std::string CAutorunCdDlg::DefaultDestination() {
    return FirstFreeDestination(platform::DesktopFolder(), CdFolderName(), "", true);
}

std::string CAutorunCdDlg::Destination() const {
    std::string folder = platform::PathOfShownText(m_destination->text().trimmed());
    // Trailing slashes are dropped but a lone "/" is kept: "/media/x//" becomes "/media/x".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void CAutorunCdDlg::SetDestination(const std::string& folder) {
    m_destination->setText(QString::fromStdString(folder));
}

void CAutorunCdDlg::OnBrowse() {
    std::string chosen = Destination();
    // The browser starts from the current destination and writes the pick into `chosen`. A false
    // return, on cancel, leaves the field as it was.
    if (!zel::BrowseForFolder(this, SelectDestinationTitle().toStdString(), chosen))
        return;
    while (chosen.size() > 1 && chosen.back() == '/')
        chosen.pop_back();
    // The disc folder is proposed inside the chosen folder under the CD folder name, not as the
    // chosen folder itself.
    SetDestination(FirstFreeDestination(chosen, CdFolderName(), "", true));
}

void CAutorunCdDlg::OnAddPassword() {
    zel::CSetAlbumPasswordDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // Both values are replaced together, so an empty entry in the dialog clears an earlier one.
    m_password = dialog.Password();
    m_description = dialog.Description();
}

void CAutorunCdDlg::OnOK() {
    const std::string destination = Destination();
    // An empty destination, or one AcceptDestination turns down, keeps the dialog open with no
    // other message from here.
    if (destination.empty() || !AcceptDestination(this, destination, true))
        return;
    accept();
}
