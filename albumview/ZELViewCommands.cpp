// The album view's commands, autoplay, music, backdrop mode, the image editor hand-over and the
// user messages of the frame.

#include "albumview/AlbumPageFiles.h"
#include "albumview/PageGeometry.h"
#include "albumview/PageTurnEngine.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/PathUtils.h"
#include "platform/Messages.h"
#include "platform/MusicPlayer.h"
#include "platform/Paths.h"

#include <QGuiApplication>
#include <QScreen>

#include <filesystem>
#include <utility>

namespace {

bool IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Commands that stop autoplay instead of acting, and wait while a page turns.
bool IsGuarded(int id) {
    return (id >= ID_FIRST_PAGE && id <= ID_MINIMIZE) || id == ID_SIZE || id == ID_EDIT_PAGE;
}

// Guarded commands whose first click is never spent on stopping autoplay: the window's own
// buttons (a player plays by itself from its start, so a receiver's first click on one comes
// while it plays) and Setting. A turn under way holds them until its end.
bool ActsWhileAutoplayRuns(int id) {
    return id == ID_ALBUM_SETTING || id == ID_EXIT_ALBUM || id == ID_MINIMIZE || id == ID_SIZE;
}

int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

}  // namespace

CPageTurnEngine& CZELView::Engine() {
    if (!m_engine) {
        m_engine = std::make_unique<CPageTurnEngine>(
            *this, [this](TurnDirection direction) { return m_frame->TurnFiles(direction); });
        // Queued: the dialog's own event loop must not run inside the turn's last frame.
        m_engine->SetTurnEndedHandler([this] {
            if (const int held = std::exchange(m_commandAfterTurn, 0))
                QTimer::singleShot(0, this, [this, held] { OnCommand(held); });
        });
    }
    return *m_engine;
}

void CZELView::SetAlbumFrame(std::unique_ptr<IAlbumFrame> frame) {
    m_frame = frame ? std::move(frame) : std::make_unique<IAlbumFrame>();
    m_style = m_frame->WindowStyle();
}

void CZELView::LayoutToolbar() {
    const int screenWidth = ScreenWidth();
    m_toolbar.Layout(m_style.toolbar, width(), m_frame->SizeToggleEnlarges(screenWidth, width()));
}

void CZELView::OnInitialUpdate() {
    m_bInitialized = true;
    CreatePageBuffer();
    LoadPageImages();
    if (m_layoutIni.empty())
        m_layoutIni = platform::ProgramFolder() + "zl_para.ini";
    m_toolbar.Load(
        *this, m_layoutIni,
        [this](const std::string& entry) { return m_frame->LoadSkinPicture(entry); },
        [this](int id) { OnCommand(id); },
        [this](int slot, const std::string& tip) { return m_frame->ButtonTip(slot, tip); });
    LayoutToolbar();
    setWindowTitle("Mnemora");
    m_shapeTimer.start();
    if (m_frame->BackdropMode())
        SetBackdropMode(true);
    // A player plays its album by itself: the first turn comes after one interval.
    if (m_style.autoplayAtStart)
        StartAutoplay(false);
}

bool CZELView::CommandGuard(int id) {
    const bool actsAtOnce = ActsWhileAutoplayRuns(id);
    // Setting stops the album for its dialog at once, even when the dialog waits for a turn.
    if (m_bAutoplay && (!actsAtOnce || id == ID_ALBUM_SETTING)) {
        OnCommand(ID_STOP);
        if (!actsAtOnce)
            return true;
    }
    if (m_bPageTurn && actsAtOnce) {
        if (CImageButton* button = m_toolbar.ButtonFor(id))
            button->ResetState();
        m_commandAfterTurn = id;
    }
    return m_bPageTurn;
}

bool CZELView::OnCommand(int id) {
    if (IsGuarded(id) && CommandGuard(id))
        return true;
    switch (id) {
    case ID_AUTOPLAY: StartAutoplay(); break;
    case ID_STOP:
        m_toolbar.ResetButton(1);
        StopAutoplay();
        setFocus();
        break;
    case ID_FIRST_PAGE:
        m_toolbar.ResetButton(2);
        if (m_nPageIndex != kPageNotOpen && m_nPageIndex != kPageFrontCover) {
            m_nPageIndex = 0;
            ShowPreviousPage();
            update();
        }
        break;
    case ID_PREVIOUS_PAGE:
        m_toolbar.ResetButton(3);
        OnCommand(ID_TURN_PREVIOUS);
        break;
    case ID_NEXT_PAGE:
        m_toolbar.ResetButton(4);
        OnCommand(ID_TURN_NEXT);
        break;
    case ID_LAST_PAGE:
        m_toolbar.ResetButton(5);
        if (m_nPageIndex != kPageBackCover) {
            m_nPageIndex = m_source->PageCount();
            ShowNextPage();
            update();
        }
        break;
    case ID_ALBUM_SETTING:
        m_toolbar.ResetButton(6);
        StopAutoplay();
        StopMusic();
        m_frame->OpenAlbumSettings();
        break;
    case ID_EXIT_ALBUM:
        m_toolbar.ResetButton(7);
        ExitAlbum();
        break;
    case ID_MINIMIZE:
        m_toolbar.ResetButton(8);
        window()->showMinimized();
        break;
    case ID_EXIT:
        m_toolbar.ResetButton(9);
        OnCommand(ID_EXIT_ALBUM);
        break;
    case ID_SIZE:
        m_toolbar.ResetButton(CAlbumToolbar::kSizeSlot);
        ToggleSize(ScreenWidth());
        break;
    case ID_EDIT_PAGE:
        m_toolbar.ResetButton(CAlbumToolbar::kEditSlot);
        // An album without photos has no folder to keep an edited cover in.
        if (m_source->PageCount() > 0)
            EditPage();
        break;
    case ID_TURN_NEXT: Engine().OnNextPage(); break;
    case ID_TURN_PREVIOUS:
        if (m_style.backwardTurnPressedCursor && !m_bPageTurn)
            setCursor(Qt::PointingHandCursor);
        Engine().OnPreviousPage();
        break;
    default: return false;
    }
    if (id >= ID_AUTOPLAY && id <= ID_ALBUM_SETTING && isVisible())
        setFocus();
    return true;
}

// ---- autoplay ----

void CZELView::StartAutoplay(bool turnNow) {
    m_toolbar.ResetButton(CAlbumToolbar::kAutoplaySlot);
    m_autoplayTimer.stop();
    if (turnNow)
        OnCommand(ID_TURN_NEXT);
    m_autoplayClock.start();
    m_autoplayTimer.start();
    m_bAutoplay = true;
    if (CImageButton* button = m_toolbar.Button(CAlbumToolbar::kAutoplaySlot))
        button->SetLatched(true);
}

void CZELView::StopAutoplay() {
    m_bAutoplay = false;
    m_autoplayTimer.stop();
    if (CImageButton* button = m_toolbar.Button(CAlbumToolbar::kAutoplaySlot))
        button->SetLatched(false);
}

bool CZELView::OnAutoplayTick() {
    // A minimised window or a running turn only starts the interval again.
    if (window()->isMinimized() || m_bPageTurn) {
        m_autoplayClock.restart();
        return false;
    }
    const long long seconds = m_autoplayClock.elapsed() / 1000;
    if (seconds < m_frame->AutoplaySeconds())
        return false;
    m_autoplayClock.restart();
    OnCommand(ID_TURN_NEXT);
    return true;
}

// ---- music ----

bool CZELView::StartMusic(const std::string& path) {
    m_bMusicPlaying = false;
    if (!IsFile(path))
        return false;
    platform::MusicPlayer& player = platform::MusicPlayer::Shared();
    player.SetErrorHandler([this](const std::string&) { m_bMusicPlaying = false; });
    m_bMusicPlaying = player.Play(path);
    return m_bMusicPlaying;
}

void CZELView::StopMusic() {
    if (!m_bMusicPlaying)
        return;
    platform::MusicPlayer::Shared().Stop();
    platform::MusicPlayer::Shared().SetErrorHandler({});
    m_bMusicPlaying = false;
}

// ---- backdrop ----

void CZELView::SetBackdropMode(bool on) {
    m_bBackdropShown = on;
    if (m_style.backdropHidesMinimize)
        if (CImageButton* minimize = m_toolbar.Button(CAlbumToolbar::kMinimizeSlot))
            minimize->setVisible(!on);
    m_frame->ShowBackdrop(on, m_frame->BackdropColor());
}

// ---- leaving the album ----

void CZELView::ExitAlbum() {
    SetBackdropMode(false);
    // The organizer takes the window as it was before the album held it maximized.
    LetGoOfArea();
    m_bSelectionShown = false;
    m_shapeTimer.stop();
    StopAutoplay();
    StopMusic();
    OnUpdate(nullptr, kHintRemoveAllObjects, nullptr);
    ClearPageTips();
    if (m_engine)
        m_engine->FreeBuffers();
    // The next album opens at its own start page, not where this one was left.
    m_nPageIndex = kPageNotOpen;
    m_frame->SwitchToOrganizer();
}

// ---- the image editor ----

bool CZELView::EditPage() {
    StopMusic();
    const int count = m_source->PageCount();
    const std::string firstPhoto = m_source->PagePath(0);
    std::string pageFile, photo, background;
    if (m_nPageIndex >= 0 && m_nPageIndex < count) {
        photo = m_source->PagePath(m_nPageIndex);
        bool isTiff = false;
        pageFile = AlbumPageFileName(photo, isTiff);
        background = m_frame->PageBackground();
    } else if (!firstPhoto.empty()) {
        // The covers of an album are kept beside its first photo.
        const bool back = m_nPageIndex == kPageBackCover;
        pageFile = GetParentFolder(firstPhoto) + (back ? "qiv_bkpg.x9k" : "qiv_cvpg.x9k");
        background = m_frame->CoverBackground(back);
    }
    bool changed = false;
    if (!pageFile.empty()) {
        const bool existed = IsFile(pageFile);
        const bool backdrop = m_frame->BackdropMode();
        if (backdrop)
            SetBackdropMode(false);
        changed = m_frame->EditInImageEditor(pageFile, photo, background);
        if (backdrop)
            SetBackdropMode(true);
        changed = changed || (existed && !IsFile(pageFile));
        if (changed)
            RebuildPage(false);
    }
    m_bMusicPlaying = StartMusic(m_frame->MusicPath());
    return changed;
}

void CZELView::RebuildPage(bool frontCoverFromNotOpen) {
    if (m_nPageIndex == kPageBackCover) {
        EmptyPage();
        ShowBackPage();
    } else if (m_nPageIndex >= 0) {
        m_nPageIndex -= 1;
        ShowNextPage();
    } else if (m_nPageIndex != kPageNotOpen || frontCoverFromNotOpen) {
        EmptyPage();
        m_nPageIndex = kPageFrontCover;
        ShowCoverPage();
    }
    update(ToQRect(GetPageRect()));
}

// ---- the frame's messages ----

bool CZELView::HandleUserMessage(unsigned message, uintptr_t wParam) {
    switch (message) {
    case WM_COMMAND: return OnCommand(static_cast<int>(wParam & 0xffff));
    case UM_RELOAD_PAGE:
        ReloadInsidePageImage();
        RebuildPage(true);
        return true;
    case UM_RESTART_MUSIC:
        if (m_frame->BackdropMode()) {
            SetBackdropMode(false);
            SetBackdropMode(true);
        } else {
            SetBackdropMode(false);
        }
        StopMusic();
        m_bMusicPlaying = StartMusic(m_frame->MusicPath());
        return true;
    case UM_CLOSE_ALBUM:
        m_nPageIndex = kPageNotOpen;
        ShowNextPage();
        update();
        return true;
    case UM_RELAYOUT: Relayout(); return true;
    default: return false;
    }
}

void CZELView::Relayout() {
    m_document.FitObjectsToView(*this);
    LayoutToolbar();
    update(ToQRect(GetPageRect()));
}
