/*
 * Builds the screen saver dialog's controls and moves settings into and out of them. Settings and
 * SetSettings translate between ScreenSaverSettings and the seconds box, the placement buttons and
 * the two lists, while AlbumPages, Destination and Install read the remaining choices. The
 * constructor ends by calling OnSetAsDefault and proposing a free .scr name on the desktop, so
 * every control holds a value before the dialog is shown. OK closes the dialog only for a
 * non-empty destination that AcceptDestination allows.
 */
#include "create/ScreenSaverDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <iterator>

#include "albumview/FileReportList.h"
#include "core/files/MessageFormat.h"
#include "create/OutputDestination.h"
#include "create/OutputDialogRows.h"
#include "platform/Paths.h"
#include "core/ui/UiText.h"
#include "platform/ShownPaths.h"

CScreenSaverDlg::CScreenSaverDlg(QWidget* owner, const std::vector<std::string>& pages,
                                 const std::string& albumName)
    : QDialog(owner) {
    setWindowTitle(UiText(62216, "Create: Rezov Avadud Avedo"));
    setFont(QFont("Arial", 8));
    auto* layout = new QVBoxLayout(this);
    auto* album = new QLabel(QString::fromStdString(FillPlaceholders(UiString(62268, "Selected Album: %s"), {albumName})), this);
    album->setObjectName("1044");
    layout->addWidget(album);
    layout->addWidget(new QLabel(UiText(62217, "All Photo Files in Selected Album:"), this));
    auto* list = new CFileReportList(this);
    list->setObjectName("1000");
    FillPhotoReportList(*list, pages, false);
    list->setMaximumHeight(120);
    layout->addWidget(list);

    auto* form = new QFormLayout;
    m_images = new QComboBox(this);
    m_images->setObjectName("1063");
    m_images->addItems({UiText(62292, "Photos Only"), UiText(62293, "Album Pages")});
    form->addRow(UiText(62218, "Images:"), m_images);
    m_seconds = new QSpinBox(this);
    m_seconds->setObjectName("1037");
    // The spin box keeps seconds within the settings' own limits, so Settings never answers a
    // value outside them.
    m_seconds->setRange(ScreenSaverSettings::kMinSeconds, ScreenSaverSettings::kMaxSeconds);
    form->addRow(UiText(62219, "Display each image (seconds):"), m_seconds);
    m_effect = new QComboBox(this);
    m_effect->setObjectName("1005");
    // The effects in the order of their numbers in the saver's settings.
    const char* effects[] = {"Random",         "Circle Fade In", "Circle Fade Out",      "Circle Wipe Out",
                             "Cross Fade Out", "Diagonal Fade",  "Square Left To Right", "Square Surround",
                             "Square Top To Bottom"};
    // Text ids run upward from 62307 with the index, and the list index is the effect number the
    // settings store, so index 0 is Random.
    for (uint32_t i = 0; i < std::size(effects); ++i)
        m_effect->addItem(UiText(62307 + i, effects[i]));
    form->addRow(UiText(62220, "Special Effect:"), m_effect);
    m_duration = new QComboBox(this);
    m_duration->setObjectName("1008");
    m_duration->addItems({UiText(62316, "Long"), UiText(62317, "Normal"), UiText(62318, "Short")});
    form->addRow(UiText(62221, "Effect Duration:"), m_duration);
    layout->addLayout(form);
    m_placement = new QButtonGroup(this);
    const QString placements[] = {UiText(62304, "Resize Image To Best Fit Desktop"),
                                  UiText(62305, "Center Image To Desktop")};
    // Button id 0 is fit-to-desktop and id 1 is centre; Settings and SetSettings rely on these
    // ids.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(placements[i], this);
        button->setObjectName(i == 0 ? "1023" : "1025");
        m_placement->addButton(button, i);
        layout->addWidget(button);
    }

    layout->addWidget(new QLabel(UiText(62222, "Destination for Rezov Avadud Avedo (*.scr):"), this));
    layout->addLayout(MakeDestinationRow(this, "1029", m_destination, [this] { OnBrowse(); }));
    m_install = new QCheckBox(UiText(62223, "Add created Rezov Avadud Avedo to the screen saver (xscreensaver) and activate it automatically."), this);
    m_install->setObjectName("1019");
    layout->addWidget(m_install);

    QHBoxLayout* buttons = MakeOkCancelRow(this, "1070", "2", [this] { OnOK(); });
    AddLeftButton(this, buttons, UiText(62319, "&Set As Default"), "1036", [this] { OnSetAsDefault(); });
    layout->addLayout(buttons);

    // Loads the default settings and album pages, so the controls start filled before any caller's
    // SetSettings.
    OnSetAsDefault();
    // Proposes the first free saver name in the desktop folder as the starting destination.
    SetDestination(FirstFreeDestination(platform::DesktopFolder(), UiString(57651, "Rezov Avadud Avedo"), ".scr", false));
}

ScreenSaverSettings CScreenSaverDlg::Settings() const {
    ScreenSaverSettings settings;
    settings.seconds = m_seconds->value();
    // Only the fit button gives enlarge 1; centre, or no checked button, gives 0.
    settings.enlarge = m_placement->checkedId() == 0 ? 1 : 0;
    // With no effect selected the effect falls back to 1, the first named transition, and with no
    // duration selected the duration falls back to 0, Long.
    settings.effect = m_effect->currentIndex() < 0 ? 1 : m_effect->currentIndex();
    settings.duration = m_duration->currentIndex() < 0 ? 0 : m_duration->currentIndex();
    return settings;
}

void CScreenSaverDlg::SetSettings(const ScreenSaverSettings& settings) {
    m_seconds->setValue(settings.seconds);
    // Any nonzero enlarge checks the fit button; zero checks centre.
    m_placement->button(settings.enlarge ? 0 : 1)->setChecked(true);
    m_effect->setCurrentIndex(settings.effect);
    m_duration->setCurrentIndex(settings.duration);
}

bool CScreenSaverDlg::AlbumPages() const {
    // Index 1 of the images list is Album Pages and index 0 is Photos Only.
    return m_images->currentIndex() == 1;
}

void CScreenSaverDlg::SetAlbumPages(bool albumPages) {
    m_images->setCurrentIndex(albumPages ? 1 : 0);
}

std::string CScreenSaverDlg::Destination() const {
    // The field's shown text is turned back into a path by PathOfShownText before use.
    return platform::PathOfShownText(m_destination->text());
}

void CScreenSaverDlg::SetDestination(const std::string& path) {
    m_destination->setText(QString::fromStdString(path));
}

bool CScreenSaverDlg::Install() const {
    return m_install->isChecked();
}

void CScreenSaverDlg::SetInstall(bool install) {
    m_install->setChecked(install);
}

void CScreenSaverDlg::OnSetAsDefault() {
    SetSettings(ScreenSaverSettings{});
    // Set As Default also switches the images list back to Album Pages.
    SetAlbumPages(true);
}

void CScreenSaverDlg::OnBrowse() {
    // The filter offers .scr files first, then all files.
    BrowseDestinationFile(this, m_destination, UiText(62320, "Destination for Rezov Avadud Avedo (*.scr)"),
                          FileFilter(UiText(62321, "Screen Saver File"), "*.scr") + ";;" + AllFilesFilter());
}

void CScreenSaverDlg::OnOK() {
    const std::string destination = Destination();
    // An empty destination leaves the dialog open without a message.
    if (destination.empty())
        return;
    // A destination that AcceptDestination refuses also keeps the dialog open for another choice.
    if (!AcceptDestination(this, destination, false))
        return;
    accept();
}
