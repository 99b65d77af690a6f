#include "players/PlayerFrame.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include "albumview/AlbumBackdropWnd.h"
#include "albumview/PageSequence.h"
#include "albumview/PageTurnEngine.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/FileUtils.h"
#include "core/files/ResString.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/PageList.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "core/image/DibPainters.h"
#include "core/image/PictureConversion.h"
#include "core/ui/ImageButton.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/MusicPlayer.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "players/ExtractionFolder.h"
#include "players/ExtractionJob.h"
#include "players/PasswordStep.h"
#include "players/PlayerFrameSkin.h"
#include "players/PlayerPageSource.h"
#include "players/PlayerProcessingDlg.h"
#include "players/PlayerSettingsDlg.h"
#include "players/PlayerStrings.h"

namespace player {
namespace {

constexpr int kLargeScreenWidth = 1024;
constexpr int kAutoplayTick = 500;
constexpr int kHoverPollInterval = 200;
constexpr int kMostButtons = 20;
constexpr int kFirstTipId = 57814;

int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : kLargeScreenWidth;
}

// The album's language when it is the system's: 1 Chinese, 2 simplified Chinese, else 0.
int SystemLanguageValue() {
    const QLocale locale = QLocale::system();
    if (locale.language() != QLocale::Chinese)
        return 0;
    return locale.script() == QLocale::SimplifiedHanScript ? 2 : 1;
}

// A button picture name from the album's settings file: a plain name, nothing else.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

CMainFrame::CMainFrame(PlayerKind kind, CZELDoc& document, PlayerPackage package)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_kind(kind),
      m_document(document),
      m_package(std::move(package)) {
    RegisterPlayerStrings();
    m_largeScreen = ScreenWidth() >= kLargeScreenWidth;
    m_autoplay.setInterval(kAutoplayTick);
    connect(&m_autoplay, &QTimer::timeout, this, [this] { OnAutoplayTick(); });
    m_hoverPoll.setInterval(kHoverPollInterval);
    connect(&m_hoverPoll, &QTimer::timeout, this, [this] { OnHoverPoll(); });
}

CMainFrame::~CMainFrame() {
    OnDestroy();
}

bool CMainFrame::OnCreate() {
    CAlbumBackdropWnd::Create(*this, m_backdrop);
    setWindowTitle("Mnemora");
    // Folders of players that were killed go now; a running player's stays.
    RemoveLeftoverExtractionFolders();
    if (!FindFreeTempFolder(m_extractFolder)) {
        zel::ZelMessageBox(nullptr, "Failed to create empty document.", LoadResString(IDS_WARNING),
                           MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!Unpack())
        return false;

    // A language file in the album is data: texts by number, never code.
    const std::string settingsFile = m_extractFolder + PlayerSettingsFileName(m_kind);
    const int languageId = platform::GetPrivateProfileInt("attrib", "langid", 0, settingsFile);
    const std::string languageFile =
        m_extractFolder + (m_kind == PlayerKind::Zelcab ? "zelcab.lang" : "pocketreel.lang");
    if (languageId != 0 && languageId == SystemLanguageValue() && FileAttrKind(languageFile) == 0)
        platform::StringTable::LoadLanguageFile(languageFile);

    if (!ReadPageList()) {
        zel::ZelMessageBox(nullptr, "Failed to create empty document.", LoadResString(IDS_WARNING),
                           MB_OK | MB_ICONWARNING);
        return false;
    }
    ReadAlbumSettings();
    m_musicPath = m_extractFolder + kMusicFile;
    m_albumLoaded = true;

    RECT rect = m_kind == PlayerKind::Zelcab ? RECT{0, 0, 800, 572} : PocketreelStartRect(m_photoWidth);
    UpdateFrameRegion(1, rect);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect centred(QPoint(0, 0), size());
        centred.moveCenter(screen->geometry().center());
        move(centred.topLeft());
        m_window = RECT{centred.left(), centred.top(), centred.right() + 1, centred.bottom() + 1};
    }
    CreateView();
    return true;
}

bool CMainFrame::Unpack() {
    m_packageFd = m_package.path.empty() ? OpenOwnProgramFile()
                                         : open(m_package.path.c_str(), O_RDONLY | O_CLOEXEC);
    CAlbumPackage package;
    // No package (the player as built), a damaged one or none at all: end without a word.
    if (package.ReadDirectoryFd(m_packageFd) != kAlbumPackageDone)
        return false;
    int entryIndex = 0;
    std::string password;
    if (package.Count() >= 2) {
        if (m_kind == PlayerKind::Zelcab) {
            if (AskAlbumPassword(m_package.path, m_extractFolder, &password, m_packageFd) !=
                PasswordAnswer::Right)
                return false;
        }
        entryIndex = 1;
    }
    CProcessingDlg progress(nullptr, LoadResString(IDS_OPENING_ALBUM));
    ExtractionJob job;
    PrepareExtractionJob(job, m_extractFolder, entryIndex);
    job.packageFd = m_packageFd;
    job.packagePath = m_package.path;
    job.archivePassword = password;
    job.dialog = &progress;
    const int status = RunExtraction(job);
    password.assign(password.size(), '\0');
    return status == kAlbumPackageDone;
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
    if (auto* backdrop = dynamic_cast<CAlbumBackdropWnd*>(m_backdrop)) {
        backdrop->ShowFullScreen(m_backdropOn != 0, m_backdropColor);
        if (m_backdropOn)
            raise();
    }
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

std::string CMainFrame::GetCoverPageFile(int which) const {
    const std::string& path = which == 0 ? m_coverPage : m_backPage;
    return FileAttrKind(path) == 0 ? path : std::string();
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
        m_skinImage = std::move(skin.dib);
        m_skinLeft = skin.skinLeft;
        setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
        m_window = rect;
        update();
    }
    m_regions[form == 1 ? 1 : 0] = PlayerFrameRegion(m_kind, m_skinImage, form);
    setMask(m_regions[form == 1 ? 1 : 0]);
    m_form = form == 1 ? 1 : 0;
    if (m_view) {
        m_view->setGeometry(QWidget::rect());
        LayoutToolbar();
    }
}

void CMainFrame::CreateView() {
    m_view = new CZELView(m_document, std::make_unique<CPlayerPageSource>(*this), m_unreadablePhotos, this);
    m_view->setGeometry(rect());
    m_view->installEventFilter(this);
    m_view->setMouseTracking(true);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setFocus();
    m_turns = std::make_unique<CPageTurnEngine>(*m_view, [this](TurnDirection direction) {
        PageTurnFiles files;
        GetFlipSoundPath(files.sound);
        files.flipIni = GetFlipIniPath(m_effect, m_speed, static_cast<int>(direction));
        return files;
    });
    LoadToolbarButtons();
    m_hoverPoll.start();
    if (m_backdropOn)
        SetBackdrop(true, m_backdropColor);
    // The players start playing at once, with the album's music.
    StartAutoplay();
    StartMusic();
}

void CMainFrame::StartMusic() {
    const std::string music = GetMusicPath();
    if (!music.empty() && FileAttrKind(music) == 0)
        platform::MusicPlayer::Shared().Play(music);
}

void CMainFrame::StopMusic() {
    platform::MusicPlayer::Shared().Stop();
}

void CMainFrame::LoadToolbarButtons() {
    const std::string settingsFile = m_extractFolder + PlayerSettingsFileName(m_kind);
    const int count = platform::GetPrivateProfileInt("btnzel", "btnnums", 0, settingsFile);
    if (count < 0 || count > kMostButtons)
        return;
    const std::string pictures = m_extractFolder + (m_kind == PlayerKind::Zelcab ? "bkimage/" : "pocketreel/");
    const bool allTips = m_kind == PlayerKind::Pocketreel ||
                         FileAttrKind(m_extractFolder + "zelcab.lang") == 0;
    m_buttons.assign(static_cast<size_t>(count) + 1, nullptr);
    for (int b = 0; b <= count; ++b) {
        const std::string section = "btnnums" + std::to_string(b);
        const int id = platform::GetPrivateProfileInt(section, "id", 0, settingsFile);
        const std::string on = platform::GetPrivateProfileString(section, "on", "", settingsFile);
        const std::string off = platform::GetPrivateProfileString(section, "off", "", settingsFile);
        if (id == 0 || !IsPlainName(on) || !IsPlainName(off))
            continue;
        auto* button = new CImageButton(m_view);
        button->SetUseImageList(true);
        button->LoadImages(pictures + off + ".bmp", "", pictures + on + ".bmp", "");
        button->resize(button->PictureSize());
        if (b <= 9 && (allTips || b == 8 || b == 9))
            button->SetTooltipText(LoadResString(kFirstTipId + b), true);
        connect(button, &QAbstractButton::clicked, this, [this, id, button] {
            button->ResetState();
            OnCommand(id);
        });
        button->show();
        m_buttons[static_cast<size_t>(b)] = button;
    }
    LayoutToolbar();
}

void CMainFrame::LayoutToolbar() {
    auto place = [this](size_t position, int x, int y) {
        if (position < m_buttons.size() && m_buttons[position])
            m_buttons[position]->move(x, y);
    };
    const int width = m_view ? m_view->width() : this->width();
    if (m_kind == PlayerKind::Zelcab) {
        const int right = width;
        place(8, right - 72, 7);
        place(10, right - 49, 7);
        place(9, right - 26, 7);
        place(6, right - 140, 16);
        const int step = (width - 304) / 6;
        for (size_t b = 0; b <= 5; ++b) place(b, 164 + static_cast<int>(b) * step, 16);
        const int screen = ScreenWidth();
        const bool small = (screen < 1024 && width < 800) || (screen >= 1024 && width < 1008);
        if (m_buttons.size() > 10 && m_buttons[10])
            m_buttons[10]->SetTooltipText(LoadResString(small ? 57719 : 57718), true);
    } else {
        // Pocketreel's toolbar keeps its narrow layout whatever the width.
        const int right = 337;
        place(10, 300, 7);
        place(9, right - 18, 7);
        place(6, right - 82, 13);
        for (size_t b = 0; b <= 5; ++b) place(b, 114 + static_cast<int>(b) * 23, 13);
        if (m_buttons.size() > 8 && m_buttons[8])
            m_buttons[8]->hide();
        if (m_buttons.size() > 10 && m_buttons[10])
            m_buttons[10]->SetTooltipText(LoadResString(m_atLimit ? 57718 : 57719), true);
    }
}

void CMainFrame::StartAutoplay() {
    m_autoplayClock.start();
    m_autoplay.start();
}

void CMainFrame::StopAutoplay() { m_autoplay.stop(); }

void CMainFrame::OnAutoplayTick() {
    if (!m_view || !m_turns || m_turns->IsTurning())
        return;
    if (m_autoplayClock.elapsed() < static_cast<qint64>(m_interval) * 1000)
        return;
    m_autoplayClock.restart();
    if (m_view->GetPageIndex() == kPageBackCover) {
        StopAutoplay();
        return;
    }
    m_turns->OnNextPage();
}

void CMainFrame::OnHoverPoll() {
    if (m_dragging || (m_turns && m_turns->IsTurning()))
        return;
    QRect band = geometry();
    band.setTop(band.top() + HoverBand(m_kind));
    const bool overPage = band.contains(QCursor::pos());
    RECT rect = m_window;
    if (m_form == 1 && overPage)
        UpdateFrameRegion(0, rect);
    else if (m_form == 0 && !overPage)
        UpdateFrameRegion(1, rect);
}

void CMainFrame::OnCommand(int id) {
    if (!m_view || !m_turns)
        return;
    // A button press while autoplay runs only stops it.
    if (m_autoplay.isActive() && id != kAutoplay && id != kMinimize) {
        StopAutoplay();
        return;
    }
    if (m_turns->IsTurning())
        return;
    switch (id) {
        case kAutoplay: StartAutoplay(); break;
        case kStop: StopAutoplay(); break;
        case kFirst:
            m_view->RememberIndexBeforeTurn();
            m_view->ShowCoverPage();
            m_view->update();
            break;
        case kPrevious: m_turns->OnPreviousPage(); break;
        case kNext: m_turns->OnNextPage(); break;
        case kLast:
            m_view->RememberIndexBeforeTurn();
            m_view->ShowBackPage();
            m_view->update();
            break;
        case kSetting: RunSettingsDialog(); break;
        case kMinimize: showMinimized(); break;
        case kExit:
            if (auto* backdrop = dynamic_cast<CAlbumBackdropWnd*>(m_backdrop))
                backdrop->ShowFullScreen(false, m_backdropColor);
            m_hoverPoll.stop();
            StopMusic();
            close();
            break;
        case kSize: OnSizeCommand(); break;
        default: break;
    }
}

void CMainFrame::OnSizeCommand() {
    const int screen = ScreenWidth();
    RECT rect{0, 0, 0, 0};
    if (m_kind == PlayerKind::Zelcab) {
        const int w = width();
        if (screen >= 1024 && w < 1008)
            rect = RECT{0, 0, 1008, 702};
        else if (screen > 1024 || w < 800 || screen == 1024)
            rect = RECT{0, 0, 800, 572};
        else
            rect = RECT{0, 0, 640, 480};
    } else {
        rect = m_atLimit ? PocketreelStartRect(m_photoWidth) : RECT{0, 0, 1008, 702};
    }
    rect = RECT{m_window.left, m_window.top, m_window.left + rect.Width(), m_window.top + rect.Height()};
    UpdateFrameRegion(1, rect);
    if (const QScreen* screenObject = QGuiApplication::primaryScreen()) {
        QRect centred(QPoint(0, 0), size());
        centred.moveCenter(screenObject->geometry().center());
        move(centred.topLeft());
        m_window = RECT{centred.left(), centred.top(), centred.right() + 1, centred.bottom() + 1};
    }
}

void CMainFrame::RunSettingsDialog() {
    StopAutoplay();
    StopMusic();
    CPlayerSettingsDlg dialog(*this);
    dialog.DoModal();
    // OK or Cancel: the backdrop and the music as the settings now say.
    SetBackdrop(m_backdropOn != 0, m_backdropColor);
    StartMusic();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return true;
            const RECT page = m_view->GetPageRect();
            const QPoint at = mouse->position().toPoint();
            const bool onPage = at.x() >= page.left && at.x() < page.right && at.y() >= page.top &&
                                at.y() < page.bottom;
            if (onPage) {
                if (m_autoplay.isActive())
                    StopAutoplay();
                else if (m_turns && !m_turns->IsTurning())
                    m_turns->OnNextPage();
            } else if (!m_autoplay.isActive()) {
                m_dragging = true;
                m_dragOffset = mouse->globalPosition().toPoint() - pos();
            }
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragging)
                move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragOffset);
            return m_dragging;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                ClampWindowToScreen(this);
                m_window = RECT{x(), y(), x() + width(), y() + height()};
                return true;
            }
            return false;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Right || key == Qt::Key_PageDown || key == Qt::Key_Space)
                OnCommand(kNext);
            else if (key == Qt::Key_Left || key == Qt::Key_PageUp)
                OnCommand(kPrevious);
            else if (key == Qt::Key_Escape)
                OnCommand(kExit);
            else
                return false;
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

void CMainFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawDibAt(painter, m_skinImage, 0, 0);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    StopAutoplay();
    m_hoverPoll.stop();
    event->accept();
}

void CMainFrame::OnDestroy() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_autoplay.stop();
    m_hoverPoll.stop();
    if (m_albumLoaded)
        StopMusic();
    if (m_backdrop)
        m_backdrop->close();
    // The page objects read from the folder; they go before it does.
    m_turns.reset();
    delete m_view;
    m_view = nullptr;
    if (!m_extractFolder.empty())
        RemoveExtractionFolder(m_extractFolder);
    if (m_packageFd >= 0)
        ::close(m_packageFd);
    m_packageFd = -1;
}

}  // namespace player
