/*
 * Builds the e-mail album dialog and turns its widgets into the values the build needs: a pixel
 * width from the size list, a JPEG quality from the compression slider, the music flag and a
 * destination path. The size estimate comes from a measurer function that the caller installs.
 * Without one, the estimate box says nothing was measured. OK makes the destination a .zip name,
 * and AcceptDestination must approve it before the dialog closes.
 */
#include "create/EmailAlbumDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/ui/ZelMessageBox.h"
#include "create/EmailAlbumOutput.h"
#include "create/MidiHintDlg.h"
#include "create/OutputDestination.h"
#include "create/OutputDialogRows.h"
#include "platform/CaseFold.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "core/ui/UiText.h"
#include "platform/ShownPaths.h"

namespace {

// True only when the path names an existing entry of kind 0, a file (kind 1 is a folder in
// FirstFreeDestination), and its extension matches one of the list ignoring case. An empty path
// never matches.
bool MusicHasExtension(const std::string& path, std::initializer_list<const char*> extensions) {
    if (path.empty() || FileAttrKind(path) != 0)
        return false;
    const std::string extension = GetFileExtension(path);
    for (const char* wanted : extensions) {
        if (platform::EqualsNoCase(extension, wanted))
            return true;
    }
    return false;
}

}  // namespace

CEmailAlbumDlg::CEmailAlbumDlg(QWidget* owner, const AlbumHeader& album, const std::string& musicPath)
    : QDialog(owner), m_musicPath(musicPath) {
    setWindowTitle(UiText(62246, "Create: Email-Sized Photo Album"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(new CAlbumHeaderPanel(this, album));
    layout->addSpacing(8);

    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(UiText(62247, "Album Size:"), this), 0, 0);
    m_size = new QComboBox(this);
    m_size->setObjectName("1066");
    for (int i = 0; i < kEmailAlbumSizeCount; ++i)
        m_size->addItem(EmailAlbumSizeEntry(i));
    choices->addWidget(m_size, 0, 1);
    m_music = new QCheckBox(UiText(62248, "&Background Music"), this);
    m_music->setObjectName("1068");
    connect(m_music, &QCheckBox::clicked, this, [this] { OnMusicClicked(); });
    choices->addWidget(m_music, 0, 3);
    choices->addWidget(new QLabel(UiText(62249, "Compression: "), this), 1, 0);
    auto* slider = new QHBoxLayout;
    slider->addWidget(new QLabel(UiText(62250, "Lowest"), this));
    m_compression = new QSlider(Qt::Horizontal, this);
    m_compression->setObjectName("1071");
    // Slider positions 0 to kEmailAlbumMaxCompression map one to one onto the quality table. A
    // page step of 1 makes each click on the track move a single step.
    m_compression->setRange(0, kEmailAlbumMaxCompression);
    m_compression->setPageStep(1);
    m_compression->setTickPosition(QSlider::TicksBelow);
    connect(m_compression, &QSlider::sliderReleased, this, [this] { OnCompressionReleased(); });
    // Keyboard and programmatic changes never release the slider, so the note is refreshed here
    // too. During a drag, only the release refreshes it.
    connect(m_compression, &QSlider::valueChanged, this, [this] {
        if (!m_compression->isSliderDown())
            OnCompressionReleased();
    });
    slider->addWidget(m_compression, 1);
    slider->addWidget(new QLabel(UiText(62251, "Highest"), this));
    choices->addLayout(slider, 1, 1, 1, 2);
    m_recommended = new QLabel(this);
    m_recommended->setObjectName("1072");
    choices->addWidget(m_recommended, 1, 3);
    choices->addWidget(new QLabel(UiText(62252, "Lower Compression will produce Higher Image Quality."), this), 2, 1, 1, 3);
    layout->addLayout(choices);

    layout->addWidget(new QLabel(UiText(62253, "Destination for Email-Sized Photo Album File (*.zip):"), this));
    layout->addLayout(MakeDestinationRow(this, "1018", m_destination, [this] { OnBrowse(); }));
    QHBoxLayout* buttons = MakeOkCancelRow(this, "1070", "1013", [this] { OnOK(); });
    AddLeftButton(this, buttons, UiText(62289, "&Evaluate File Size"), "1069", [this] { OnEvaluate(); });
    layout->addLayout(buttons);

    // These setters run after every widget exists. SetCompression also sets the Recommended note
    // for the default position.
    SetSizeIndex(kEmailAlbumDefaultSize);
    SetCompression(kEmailAlbumDefaultCompression);
    // MIDI music is small enough to travel by default; other music the user adds knowingly.
    m_music->setChecked(MusicHasExtension(m_musicPath, {".mid"}));
    SetDestination(DefaultDestination());
    resize(620, sizeHint().height());
}

std::string CEmailAlbumDlg::DefaultDestination() {
    // Looks on the desktop for a name no file has taken yet: Email_Album.zip first, then
    // Email_Album 2.zip, and so on.
    return FirstFreeDestination(platform::DesktopFolder(), UiString(57654, "Email_Album"), ".zip", false);
}

std::string CEmailAlbumDlg::Destination() const {
    // Trims spaces and maps the shown text back to a real path. OnOK does nothing when the result
    // is empty.
    return platform::PathOfShownText(m_destination->text().trimmed());
}

void CEmailAlbumDlg::SetDestination(const std::string& path) {
    m_destination->setText(QString::fromStdString(path));
}

int CEmailAlbumDlg::AlbumWidth() const {
    // The width comes from the entry's leading digits. For example, "550 x 380" gives 550.
    return EmailAlbumWidth(m_size->currentText().toStdString());
}

int CEmailAlbumDlg::Quality() const {
    // For example, the default position 2 gives quality 79.
    return EmailAlbumQuality(m_compression->value());
}

bool CEmailAlbumDlg::WithMusic() const {
    return m_music->isChecked();
}

void CEmailAlbumDlg::SetSizeIndex(int index) {
    m_size->setCurrentIndex(index);
}

void CEmailAlbumDlg::SetCompression(int position) {
    m_compression->setValue(position);
    OnCompressionReleased();
}

std::string CEmailAlbumDlg::RecommendedNote() const {
    return m_recommended->text().toStdString();
}

void CEmailAlbumDlg::OnMusicClicked() {
    // The hint appears only for large formats, and only when the box has just been ticked.
    // Unticking never shows it.
    if (m_music->isChecked() && MusicHasExtension(m_musicPath, {".mp3", ".wma"})) {
        CMidiHintDlg hint(this);
        hint.exec();
    }
}

void CEmailAlbumDlg::OnCompressionReleased() {
    // The note appears only at the default position. It marks the recommended setting, not the
    // current one.
    m_recommended->setText(m_compression->value() == kEmailAlbumDefaultCompression ? UiText(62288, "Recommended") : QString());
}

void CEmailAlbumDlg::OnEvaluate() {
    // The measurer builds the album from the dialog's current choices while the dialog waits.
    // Without a measurer there is no size, and the text says none was measured.
    const std::optional<uint64_t> bytes = m_measure ? m_measure(*this) : std::nullopt;
    zel::ZelMessageBox(this, EmailEstimateText(bytes), UiString(57809, "OK!"), MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
}

void CEmailAlbumDlg::OnBrowse() {
    BrowseDestinationFile(this, m_destination, UiText(62286, "Destination for Email-Sized Photo Album"),
                          FileFilter(UiText(62287, "Email-Sized Photo Album"), "*.zip") + ";;" + AllFilesFilter());
}

void CEmailAlbumDlg::OnOK() {
    std::string destination = Destination();
    if (destination.empty())
        return;
    // What is written is a ZIP; the name says so, and the question names that file.
    if (!platform::EqualsNoCase(GetFileExtension(destination), ".zip")) {
        destination += ".zip";
        SetDestination(destination);
    }
    // AcceptDestination receives the final .zip name. If it refuses, the dialog stays open.
    if (!AcceptDestination(this, destination, false))
        return;
    accept();
}
