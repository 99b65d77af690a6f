/*
 * Builds the video disc settings dialog and reads its answers back. It has a combo box of 1 to 10
 * seconds, two radio buttons that choose photos or album pages, and a destination row with a
 * browse button. The getters and setters turn the widgets' indexes into those values, so a caller
 * can preset them after construction and read them once the dialog is accepted. OnOK closes the
 * dialog only for a non-empty destination that AcceptDestination lets through.
 */
#include "create/PhotoVcdDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/files/MessageFormat.h"
#include "create/OutputDestination.h"
#include "create/OutputDialogRows.h"
#include "platform/Paths.h"
#include "core/ui/UiText.h"
#include "platform/ShownPaths.h"

CPhotoVcdDlg::CPhotoVcdDlg(QWidget* owner, const std::string& albumName, const std::string& albumPath)
    : QDialog(owner) {
    setWindowTitle(UiText(62226, "Create: Zedaz EDE"));
    setFont(QFont("Arial", 8));
    auto* layout = new QVBoxLayout(this);
    auto* album = new QLabel(QString::fromStdString(FillPlaceholders(UiString(62268, "Selected Album: %s"), {albumName})), this);
    album->setObjectName("1044");
    layout->addWidget(album);
    auto* path = new QLabel(QString::fromStdString(FillPlaceholders(UiString(62269, "Path: %s"), {albumPath})), this);
    path->setObjectName("1045");
    layout->addWidget(path);
    auto* note = new QLabel(UiText(62227, "The Effects will be based on selected album's Setting in Album View."), this);
    note->setFont(QFont("Arial", 10, QFont::Bold));
    layout->addWidget(note);

    auto* secondsRow = new QHBoxLayout;
    secondsRow->addWidget(new QLabel(UiText(62228, "Display Each Image"), this));
    m_seconds = new QComboBox(this);
    m_seconds->setObjectName("1030");
    // Item i holds i + 1 seconds, so the index is always the seconds minus one; index 2 makes 3
    // seconds the default.
    for (int s = 1; s <= 10; ++s)
        m_seconds->addItem(QString::number(s));
    m_seconds->setCurrentIndex(2);
    secondsRow->addWidget(m_seconds);
    secondsRow->addWidget(new QLabel(UiText(62229, "Seconds"), this));
    secondsRow->addStretch();
    layout->addLayout(secondsRow);

    layout->addWidget(new QLabel(UiText(62230, "Zedaz EDE shows:"), this));
    m_content = new QButtonGroup(this);
    const QString contents[] = {UiText(62292, "Photos Only"), UiText(62293, "Album Pages")};
    // SetAlbumPages and AlbumPages rely on the button ids: id 0 is photos only and id 1 is album
    // pages.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(contents[i], this);
        button->setObjectName(i == 0 ? "900" : "1001");
        m_content->addButton(button, i);
        layout->addWidget(button);
    }
    // Photos only is checked from the start, so AlbumPages stays false until the user or
    // SetAlbumPages picks pages.
    m_content->button(0)->setChecked(true);

    layout->addWidget(new QLabel(UiText(62231, "Destination for Zedaz EDE File (*.mpg):"), this));
    layout->addLayout(MakeDestinationRow(this, "1018", m_output, [this] { OnBrowse(); }));
    layout->addLayout(MakeOkCancelRow(this, "1070", "1013", [this] { OnOK(); }));
    // The starting destination is a .mpg file on the desktop, built by FirstFreeDestination from
    // the name Photo_VCD; the user can overwrite it or browse.
    SetOutputPath(FirstFreeDestination(platform::DesktopFolder(), UiString(57653, "Photo_VCD"), ".mpg", false));
}

std::string CPhotoVcdDlg::OutputPath() const {
    return platform::PathOfShownText(m_output->text());
}

void CPhotoVcdDlg::SetOutputPath(const std::string& path) {
    m_output->setText(QString::fromStdString(path));
}

int CPhotoVcdDlg::SecondsPerImage() const {
    return m_seconds->currentIndex() + 1;
}

void CPhotoVcdDlg::SetSecondsPerImage(int seconds) {
    // Values outside 1 to 10 are pulled to the nearest end before the index is taken: 15 selects
    // 10 seconds (index 9), and 0 selects 1 second (index 0).
    m_seconds->setCurrentIndex(std::clamp(seconds, 1, 10) - 1);
}

bool CPhotoVcdDlg::AlbumPages() const {
    // True only while the album pages button (id 1) is the checked one.
    return m_content->checkedId() == 1;
}

void CPhotoVcdDlg::SetAlbumPages(bool albumPages) {
    m_content->button(albumPages ? 1 : 0)->setChecked(true);
}

void CPhotoVcdDlg::OnBrowse() {
    BrowseDestinationFile(this, m_output, UiText(62294, "Destination for Zedaz EDE File (*.mpg)"),
                          FileFilter(UiText(62295, "Zedaz EDE File"), "*.mpg") + ";;" + AllFilesFilter());
}

void CPhotoVcdDlg::OnOK() {
    const std::string output = OutputPath();
    // An empty destination leaves the dialog open without any message.
    if (output.empty())
        return;
    // When AcceptDestination refuses the path, the dialog also stays open so the user can change
    // it.
    if (!AcceptDestination(this, output, false))
        return;
    accept();
}
