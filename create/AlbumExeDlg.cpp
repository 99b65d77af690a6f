/*
 * Builds the dialog that picks where the self-playing album program is written, and the closing
 * box that tells its recipient how to run it. InitDialog builds the first dialog's widgets lazily.
 * DoModal, SetDestinationText and OnOk each call it, so the setters may be used before the dialog
 * is shown. OnBrowse and OnOk take m_destination from the edit field, and the OK button reaches
 * OnOk through the overridden accept.
 */
#include "create/AlbumExeDlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/ImageButton.h"
#include "create/CreateStrings.h"
#include "create/OutputDialogRows.h"
#include "create/OutputSupport.h"
#include "create/PlayerRequirements.h"
#include "create/SetAlbumPasswordDlg.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "core/ui/UiText.h"
#include "platform/ShownPaths.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

// A file name as a shell takes it in the folder that holds it: as it is when that is safe,
// else in single quotes; a leading "-" is no option.
std::string ShellWord(const std::string& name) {
    // "Plain" means the name is non-empty and made only of letters, digits and ._-+,=@, which a
    // shell reads literally. Anything else, even one space, forces quoting.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("._-+,=@").find(c) != std::string_view::npos;
    });
    // A leading dash gets "./" so the shell reads it as a path, not an option. "-x.exe" becomes
    // "./-x.exe" and stays unquoted because it is plain.
    const std::string path = !name.empty() && name.front() == '-' ? "./" + name : name;
    if (plain)
        return path;
    std::string quoted = "'";
    // Inside single quotes only the quote itself is special, so it is closed, escaped and
    // reopened: "it's.exe" becomes 'it'\''s.exe'. An empty name gives ''.
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

constexpr QPoint kIconPosition(130, 23);

QString Qs(const std::string& text) { return QString::fromStdString(text); }

// "A|*.a|B|*.b||" as Qt spells filters: "A (*.a);;B (*.b)".
QString QtFilter(const std::string& filter) {
    // The parts alternate name and pattern, and the empty parts of the final "||" are dropped. Qt
    // reads each filter's patterns from the parentheses in its name, so only the names at even
    // indexes are kept. "A (*.a)|*.a|B (*.b)|*.b||" gives "A (*.a);;B (*.b)".
    const QStringList parts = Qs(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
    return filters.join(";;");
}

}  // namespace

CAlbumExeDlg::CAlbumExeDlg(QWidget* owner) : QDialog(owner) {
    RegisterCreateStrings();
    setWindowTitle(UiText(62241, "Create: Photo Album File (*.exe)"));
}

std::string CAlbumExeDlg::DefaultDestination() {
    RegisterCreateStrings();
    return NumberedDestination(platform::DesktopFolder(), LoadResString(IDS_PHOTO_ALBUM_NAME), ".exe");
}

void CAlbumExeDlg::SetAlbum(const std::string& name, const std::string& path, const QImage& icon) {
    m_albumName = name;
    m_albumPath = path;
    // A null icon stays null, so paintEvent draws nothing. Otherwise the masking runs once here
    // rather than at every paint.
    m_albumIcon = icon.isNull() ? QImage() : MaskSkinTransparent(icon);
}

void CAlbumExeDlg::SetSettingsButtonImage(const QImage& normal) {
    m_settingsNormal = normal;
}

void CAlbumExeDlg::InitDialog() {
    // Builds only once, for whichever caller comes first. That first run also resets m_destination
    // to the default proposal.
    if (m_initialised)
        return;
    m_initialised = true;
    m_destination = DefaultDestination();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* album = new QHBoxLayout;
    // 130 - 20 + 24 = 134. With the 20-pixel left margin, the labels start at x 154, which is 24
    // pixels past x 130, where paintEvent draws the icon outside the layout.
    album->addSpacing(kIconPosition.x() - 20 + 24);
    auto* albumLabels = new QVBoxLayout;
    albumLabels->addWidget(new QLabel(Qs(FillPlaceholders(UiString(62268, "Selected Album: %s"), {m_albumName})), this));
    albumLabels->addWidget(new QLabel(Qs(FillPlaceholders(UiString(62269, "Path: %s"), {m_albumPath})), this));
    album->addLayout(albumLabels, 1);
    // The album settings of the album on show: its effects and music go into the program.
    auto* settings = new QPushButton(this);
    if (!m_settingsNormal.isNull()) {
        settings->setIcon(QIcon(QPixmap::fromImage(MaskSkinTransparent(m_settingsNormal))));
        settings->setIconSize(m_settingsNormal.size());
        settings->setFlat(true);
    } else {
        settings->setText(UiText(62232, "Setting..."));
    }
    settings->setToolTip(UiText(62271, "Setting"));
    // The command is read at click time, so SetSettingsCommand may come after InitDialog. An unset
    // command makes the click do nothing.
    connect(settings, &QPushButton::clicked, this, [this] {
        if (m_settingsCommand)
            m_settingsCommand();
    });
    album->addWidget(settings);
    layout->addLayout(album);
    auto* remark = new QLabel(Qs(LoadResString(IDS_SETTINGS_REMARK)), this);
    QFont labelFont("Arial");
    labelFont.setPixelSize(14);
    labelFont.setBold(true);
    remark->setFont(labelFont);
    remark->setWordWrap(true);
    layout->addSpacing(8);
    layout->addWidget(remark);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(UiText(62242, "Destination for Photo Album File (*.exe):"), this));
    auto* destination = new QHBoxLayout;
    m_destinationEdit = new QLineEdit(Qs(m_destination), this);
    auto* browse = new QPushButton(UiText(62240, "&Browse..."), this);
    destination->addWidget(m_destinationEdit, 1);
    destination->addWidget(browse);
    layout->addLayout(destination);
    layout->addWidget(new QLabel(UiText(62243, "A Photo Album File (*.exe) will be created from Selected Album."), this));
    auto* buttons = new QHBoxLayout;
    auto* password = new QPushButton(UiText(62244, "&Add Password && Description"), this);
    auto* ok = new QPushButton(ButtonText(IDOK), this);
    auto* cancel = new QPushButton(ButtonText(IDCANCEL), this);
    ok->setDefault(true);
    buttons->addWidget(password);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(browse, &QPushButton::clicked, this, &CAlbumExeDlg::OnBrowse);
    connect(password, &QPushButton::clicked, this, &CAlbumExeDlg::OnAddPassword);
    // Connected to the override, not to QDialog::accept, so the dialog closes only when OnOk
    // agrees. As the default button, OK also receives Enter.
    connect(ok, &QPushButton::clicked, this, &CAlbumExeDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(600, 260);
}

int CAlbumExeDlg::DoModal() {
    InitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CAlbumExeDlg::SetDestinationText(const std::string& text) {
    InitDialog();
    m_destinationEdit->setText(Qs(text));
}

void CAlbumExeDlg::OnBrowse() {
    // Whatever was typed is kept even if the file dialog is then cancelled. The file dialog itself
    // opens on the desktop with the default name, not on the typed path.
    m_destination = platform::PathOfShownText(m_destinationEdit->text());
    const std::string desktop = platform::DesktopFolder();
    const std::string proposed = desktop + "/" + fs::path(DefaultDestination()).filename().string();
    const QString chosen = QFileDialog::getSaveFileName(
        this, Qs(LoadResString(IDS_EXE_BROWSE_TITLE)), Qs(proposed),
        QtFilter(LoadResString(IDS_EXE_FILTER)), nullptr, QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return;
    std::string path = platform::PathOfShownText(chosen, proposed);
    // Only a name with no extension at all gets ".exe": "album" becomes "album.exe", while
    // "album.bin" stays as it is.
    if (fs::path(path).extension().empty())
        path += ".exe";
    m_destination = path;
    m_destinationEdit->setText(Qs(path));
}

void CAlbumExeDlg::OnAddPassword() {
    // Cancelling keeps what the user gave before: only a confirmed dialog replaces it.
    CSetAlbumPasswordDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    m_password = dialog.Password();
    m_description = dialog.Description();
}

bool CAlbumExeDlg::OnOk() {
    InitDialog();
    // The text is trimmed of blanks before it becomes a path. An empty field returns false, so
    // accept keeps the dialog open without any message.
    m_destination = platform::PathOfShownText(m_destinationEdit->text().trimmed());
    if (m_destination.empty())
        return false;
    return AcceptDestination(this, m_destination, false);
}

void CAlbumExeDlg::accept() {
    if (OnOk())
        QDialog::accept();
}

void CAlbumExeDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Drawn after the base paint so the icon sits over the background, at the spot the layout
    // leaves free.
    if (!m_albumIcon.isNull())
        painter.drawImage(kIconPosition, m_albumIcon);
}

CAlbumExeDoneDlg::CAlbumExeDoneDlg(QWidget* owner, const std::string& outputPath) : QDialog(owner) {
    setWindowTitle(UiText(62241, "Create: Photo Album File (*.exe)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiText(62245, "The Photo Album File (*.exe) is successfully created as follows! "), this));
    auto* path = new QLabel(Qs(outputPath), this);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = path->font();
    bold.setBold(true);
    path->setFont(bold);
    layout->addWidget(path);
    auto* remark = new QLabel(Qs(RemarkText(outputPath)), this);
    remark->setWordWrap(true);
    layout->addWidget(remark);
    auto* ok = new QPushButton(ButtonText(IDOK), this);
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // As high as the remark's lines need at this width: a fixed height cut it off.
    setMinimumWidth(560);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

std::string CAlbumExeDoneDlg::RemarkText(const std::string& outputPath) {
    // The first %s gets the player requirements and the second gets the file name as ShellWord
    // renders it. "My Album.exe" therefore appears as 'My Album.exe' in the chmod command.
    return FillPlaceholders(
        UiString(62333, "Remark:\nNo software installation is required to run this Photo Album File (*.exe). %s "
                        "Whoever receives it gives it back its permission to run, which mail and browsers drop "
                        "(\"chmod +x %s\" in a terminal, or \"Allow executing file as program\" in the file "
                        "manager's Properties), and starts it from a terminal: their file manager takes it for a "
                        "Windows program by its name. The part \"Receiving an album\" of Mnemora's README tells "
                        "them how to start each output."),
        {PlayerRequirementsText(), ShellWord(fs::path(outputPath).filename().string())});
}

int CAlbumExeDoneDlg::DoModal() {
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

}  // namespace zel
