#include "players/PlayerFrame.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include "albumview/AlbumBackdropWnd.h"
#include "albumview/AlbumToolbar.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/FileUtils.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPackageLanguage.h"
#include "core/formats/PageList.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "core/image/DibPainters.h"
#include "core/image/PictureConversion.h"
#include "core/ui/QtRect.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "players/ExtractionFolder.h"
#include "players/ExtractionJob.h"
#include "players/PasswordStep.h"
#include "players/PlayerAlbumFrame.h"
#include "players/PlayerClock.h"
#include "players/PlayerFrameSkin.h"
#include "players/PlayerLanguage.h"
#include "players/PlayerPageSource.h"
#include "players/PlayerProcessingDlg.h"
#include "players/PlayerSettingsDlg.h"
#include "players/PlayerStrings.h"

namespace player {
namespace {

constexpr int kLargeScreenWidth = 1024;

int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : kLargeScreenWidth;
}

// No folder to unpack into, or an album without its page list: told before the player's window
// shows, with no window to belong to.
void WarnNoDocument() {
    zel::ZelMessageBox(nullptr, UiString(62606, "Failed to create empty document."),
                       LoadResString(IDS_WARNING), MB_OK | MB_ICONWARNING);
}

// The path stands where the text has its "%s"; a language file's text without one still gets the
// path below it, so that the box always names the page.
std::string MissingPageText(uint32_t what, const std::string& path) {
    const std::string pattern = LoadResString(what);
    if (pattern.find("%s") == std::string::npos)
        return pattern + "\n\n" + path;
    return FillPlaceholders(pattern, {path});
}

}  // namespace

CMainFrame::CMainFrame(PlayerKind kind, CZELDoc& document, PlayerPackage package)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_kind(kind),
      m_document(document),
      m_package(std::move(package)) {
    RegisterPlayerStrings();
    // The skin buttons are the player's only controls: they name themselves even while
    // another window has the focus.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    m_largeScreen = ScreenWidth() >= kLargeScreenWidth;
    WatchDisplay(QGuiApplication::primaryScreen());
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
        WatchDisplay(screen);
        if (screen)
            OnDisplayChange(screen->geometry().width());
    });
}

void CMainFrame::WatchDisplay(QScreen* screen) {
    if (screen)
        connect(screen, &QScreen::geometryChanged, this,
                [this](const QRect& geometry) { OnDisplayChange(geometry.width()); });
}

void CMainFrame::OnDisplayChange(int screenWidth) {
    if (m_largeScreen != (screenWidth >= kLargeScreenWidth) && m_view)
        m_view->StopMusic();
}

CMainFrame::~CMainFrame() {
    OnDestroy();
}

bool CMainFrame::OnCreate() {
    CAlbumBackdropWnd::Create(*this, m_backdrop);
    setWindowTitle("Mnemora");
    m_packageFd = m_package.path.empty() ? OpenOwnProgramFile()
                                         : open(m_package.path.c_str(), O_RDONLY | O_CLOEXEC);
    // The words of the first windows (the password question, the boxes, "Opening!") come with
    // the package, in the clear, before anything of the album is read.
    const std::optional<AlbumPackageLanguage> language = ReadAlbumPackageLanguage(m_packageFd);
    if (language && AlbumSpeaksDesktopLanguage(language->id, DesktopLanguages())) {
        platform::StringTable::LoadLanguageText(language->text);
        m_albumLanguage = true;
    }
    // Folders of players that were killed go now; a running player's stays.
    RemoveLeftoverExtractionFolders();
    if (!FindFreeTempFolder(m_extractFolder)) {
        WarnNoDocument();
        m_exitCode = kToldFailure;
        return false;
    }
    if (!Unpack())
        return false;

    // An album made before its language travelled outside the archive brings it inside. A
    // language file in the album is data: texts by number, never code.
    if (!m_albumLanguage) {
        const std::string settingsFile = m_extractFolder + PlayerSettingsFileName(m_kind);
        const std::string languageFile =
            m_extractFolder + (m_kind == PlayerKind::Zelcab ? "zelcab.lang" : "pocketreel.lang");
        const std::string languageId = platform::GetPrivateProfileString("attrib", "langid", "", settingsFile);
        if (AlbumSpeaksDesktopLanguage(languageId, DesktopLanguages()) && FileAttrKind(languageFile) == 0)
            m_albumLanguage = platform::StringTable::LoadLanguageFile(languageFile).has_value();
    }

    if (!ReadPageList()) {
        WarnNoDocument();
        m_exitCode = kToldFailure;
        return false;
    }
    ReadAlbumSettings();
    m_musicPath = m_extractFolder + kMusicFile;
    m_albumLoaded = true;

    RECT rect = m_kind == PlayerKind::Zelcab ? RECT{0, 0, 800, 572} : PocketreelStartRect(m_photoWidth);
    UpdateFrameRegion(1, rect);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect centred(QPoint(0, 0), size());
        centred.moveCenter(screen->availableGeometry().center());
        m_window = m_bookStage.WithinAvailableArea(ToRECT(centred));
        move(m_window.left, m_window.top);
    }
    CreateView();
    return true;
}

bool CMainFrame::Unpack() {
    CAlbumPackage package;
    if (package.ReadDirectoryFd(m_packageFd) != kAlbumPackageDone) {
        // The player as built holds no album and ends without a word; whatever lies behind the
        // program was an album that did not arrive whole, and the receiver must hear of it.
        if (HoldsMoreThanItsProgram(m_packageFd)) {
            TellDamagedAlbum();
            m_exitCode = kToldFailure;
        }
        return false;
    }
    int entryIndex = 0;
    std::string password;
    if (package.Count() >= 2) {
        if (m_kind == PlayerKind::Zelcab) {
            const PasswordAnswer answer = AskAlbumPassword(m_package.path, m_extractFolder, &password, m_packageFd);
            if (answer != PasswordAnswer::Right) {
                // Cancel is the receiver's own choice; a wrong password or a damaged record is not.
                if (answer != PasswordAnswer::Cancelled)
                    m_exitCode = kToldFailure;
                return false;
            }
        }
        entryIndex = 1;
    }
    if (m_kind == PlayerKind::Zelcab)
        UseClockPicture(m_extractFolder);
    CProcessingDlg progress(nullptr, LoadResString(IDS_OPENING_ALBUM));  // before the window shows
    ExtractionJob job;
    PrepareExtractionJob(job, m_extractFolder, entryIndex);
    job.packageFd = m_packageFd;
    job.packagePath = m_package.path;
    job.archivePassword = password;
    job.dialog = &progress;
    const int status = RunExtraction(job);
    password.assign(password.size(), '\0');
    if (status != kAlbumPackageDone) {
        m_exitCode = kToldFailure;  // the extraction told why
        return false;
    }
    return true;
}

bool CMainFrame::ReadPageList() {
    const std::optional<PageListContents> list = ::ReadPageList(m_extractFolder + kPageListFile);
    if (!list)
        return false;
    m_pageList = PageListPaths(m_extractFolder, *list);
    return true;
}

void CMainFrame::ReadAlbumSettings() {
    // The album comes from outside: every number is kept within what the player can show.
    const PlayerSettings read =
        ReadPlayerSettingsFile(m_extractFolder + PlayerSettingsFileName(m_kind), m_kind);
    m_interval = std::clamp(read.interval, 1, 60);
    m_effect = std::clamp(read.effect, 0, 2);
    m_speed = std::clamp(read.speed, 0, 2);
    m_backdropOn = read.backdrop != 0 ? 1 : 0;
    m_backdropColor = read.backdropColor & 0xFFFFFF;
    m_pageColor = read.pageColor & 0xFFFFFF;
    m_photoWidth = ClampPhotoWidth(read.photoWidth);
    m_insidePage = read.InsidePagePath(m_extractFolder);
    m_coverPage = read.CoverPagePath(m_extractFolder);
    m_backPage = read.BackPagePath(m_extractFolder);
}

void CMainFrame::SetInterval(int seconds) { m_interval = std::clamp(seconds, 1, 60); }

void CMainFrame::SetFlip(int effect, int speed) {
    m_effect = std::clamp(effect, 0, 2);
    m_speed = std::clamp(speed, 0, 2);
}

void CMainFrame::SetBackdrop(bool on, COLORREF color) {
    m_backdropOn = on ? 1 : 0;
    m_backdropColor = color & 0xFFFFFF;
}

void CMainFrame::ShowBackdrop(bool show, COLORREF color) {
    m_bookStage.ShowBackdrop(show, color, dynamic_cast<CAlbumBackdropWnd*>(m_backdrop));
}

std::string CMainFrame::GetFlipIniPath(int effect, int speed, int direction) const {
    return m_extractFolder + "flip/qiv" + std::to_string(effect) + std::to_string(speed) +
           std::to_string(direction) + ".ini";
}

int CMainFrame::GetFlipSoundPath(std::string& out) const {
    out.clear();
    if (!m_soundOn)
        return 0;
    out = m_extractFolder + kFlipSoundFile;
    return FileAttrKind(out) == 0 ? 1 : 0;
}

std::string CMainFrame::GetMusicPath() const { return m_musicOn ? m_musicPath : std::string(); }

std::string CMainFrame::GetCoverPageFile(int which) {
    const std::string& path = which == 0 ? m_coverPage : m_backPage;
    if (FileAttrKind(path) == 0)
        return path;
    // The album lost a page it was made with: say which, each time the page is shown.
    const uint32_t what = which == 0 ? IDS_COVER_PAGE_MISSING : IDS_BACK_PAGE_MISSING;
    zel::ZelMessageBox(this, MissingPageText(what, path), LoadResString(128), MB_OK);
    return {};
}

PackedDib CMainFrame::LoadInsidePageImage() const {
    CSilentSink quiet;
    return LoadBmpFile(m_insidePage, quiet);
}

PackedDib CMainFrame::LoadHeaderImage() const {
    CSilentSink quiet;
    return LoadBmpFile(m_extractFolder + (m_kind == PlayerKind::Zelcab ? "bkimage/bkhead1_l.bmp"
                                                                       : "pocketreel/bkhead1_l.bmp"),
                       quiet);
}

void CMainFrame::UpdateFrameRegion(int form, RECT& rect) {
    if (m_skinImage.IsNull() || rect.Width() != m_window.Width() || rect.Height() != m_window.Height()) {
        m_skinImage.Reset();
        rect = ApplyPlayerSizeRule(m_kind, rect, m_window, m_photoWidth, ScreenWidth(), m_atLimit);
        CSilentSink quiet;
        const PackedDib body = LoadBmpFile(m_extractFolder + "bkimage/bkbody1.bmp", quiet);
        const PackedDib header = LoadHeaderImage();
        zel::FrameSkin skin = RenderPlayerFrameSkin(m_kind, rect.Width(), body, header);
        rect.bottom = rect.top + PlayerSkinHeight(m_kind, rect.Width());
        rect = m_bookStage.WithinAvailableArea(rect);
        m_skinImage = std::move(skin.dib);
        m_skinLeft = skin.skinLeft;
        m_bookStage.Place(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
        m_window = rect;
        update();
    }
    QRegion outline = PlayerFrameRegion(m_kind, m_skinImage, form);
    // Without the header its buttons stay (in the view's coordinates, the book's own).
    if (form != 1 && m_view)
        outline += m_view->Toolbar().Outline();
    m_regions[form == 1 ? 1 : 0] = outline;
    m_bookStage.Shape(m_regions[form == 1 ? 1 : 0]);
    m_form = form == 1 ? 1 : 0;
    if (m_view) {
        // Inside a larger window (the painted backdrop, a held book), or in one the manager has
        // yet to let go, the stage has placed the view.
        if (!m_bookStage.SizesTheWindow())
            m_view->setGeometry(QWidget::rect());
        platform::SendUserMessage(m_view, UM_RELAYOUT, static_cast<WPARAM>(m_form), 0);
    }
}

void CMainFrame::CreateView() {
    m_view = new CZELView(m_document, std::make_unique<CPlayerPageSource>(*this), m_unreadablePhotos, this);
    m_view->SetAlbumFrame(std::make_unique<CPlayerAlbumFrame>(*this));
    // The toolbar comes from the album's own settings file, its pictures from the album.
    m_view->SetLayoutIni(m_extractFolder + PlayerSettingsFileName(m_kind));
    m_view->setGeometry(rect());
    m_bookStage.SetBook(m_view);
    m_view->setFocus();
}

bool CMainFrame::IsAutoplayRunning() const { return m_view && m_view->IsAutoplay(); }

void CMainFrame::RunSettingsDialog() {
    CPlayerSettingsDlg dialog(*this);
    dialog.DoModal();
    // OK or Cancel: the view shows the backdrop and plays the music as the settings now say.
    if (m_view)
        platform::SendUserMessage(m_view, UM_RESTART_MUSIC, 0, 0);
}

void CMainFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_bookStage.ClipToOutline(painter);
    DrawDibAt(painter, m_skinImage, 0, 0);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Where the window manager resizes the window itself (a drag on an edge it runs), the size
    // it gave still follows the player's size rule once the resize has settled.
    if (m_bookStage.SizesTheWindow() || event->size() == QSize(m_window.Width(), m_window.Height()))
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_bookStage.SizesTheWindow() || size() == QSize(m_window.Width(), m_window.Height()))
            return;
        RECT given{x(), y(), x() + width(), y() + height()};
        UpdateFrameRegion(m_form, given);
    });
}

void CMainFrame::OnDestroy() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (m_backdrop)
        m_backdrop->close();
    // The view (its music, its page objects and its turns) reads from the folder; it goes
    // before the folder does.
    delete m_view;
    m_view = nullptr;
    if (!m_extractFolder.empty())
        RemoveExtractionFolder(m_extractFolder);
    if (m_packageFd >= 0)
        ::close(m_packageFd);
    m_packageFd = -1;
}

}  // namespace player
