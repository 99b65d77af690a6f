#pragma once
// CMainFrame: ZELapp's only top-level window. A frameless window whose outline is cut from the
// skin, hosting the organizer view or the album view in its single pane and swapping them in
// place. It owns the page list of the album to show, the three album settings records (the
// defaults, the album on show, the organizer's own) and the composed skin with its two window
// shapes. Later parts of the program add their message handlers (the album outputs, the
// search) with SetMessageHandler.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "albumview/BookFrameSkin.h"
#include "albumview/BookStage.h"
#include "core/formats/AlbumSettings.h"
#include "core/image/PackedDib.h"
#include "core/ui/SectionView.h"
#include "platform/Messages.h"
#include "zelapp/ZELApp.h"

namespace zel {

// What the album settings dialog edits; the frame fills it, the dialog changes it.
struct AlbumSettingsDialogData {
    int mode = 0;  // 0 the album on show, 1 the defaults, 2 the organizer
    std::string title;
    std::string coverPageFile;             // the user-edited cover page
    QWidget* windowToShowAgain = nullptr;  // shown again after an edit in the image editor
    std::string coverTheme;
    std::string insideTheme;
    std::string musicPath;  // full path
    std::string flipSound;
    int autoplayIndex = 1;  // seconds - 1
    int flipEffect = 0;
    int flipSpeed = 0;
    int backdrop = 0;
    COLORREF backdropColor = 0;
};
// Runs the dialog modally over the frame; true when the user confirmed.
using AlbumSettingsDialogRunner = std::function<bool(QWidget* frame, AlbumSettingsDialogData&)>;

// The flip parameter file of one page turn, "flip\qiv<effect><speed><direction>.ini", extracted
// from the skin archive; its path in the scratch folder, or empty when the skin has none.
std::string GetFlipIniPath(int effect, int speed, int direction);

// The Create message of the Mnemora Backup Folder output, which has no message of its own: the
// chooser sends it to the frame like the other outputs' Create messages.
constexpr unsigned UM_CREATE_BACKUP_FOLDER = WM_USER + 0x8b;

// The width class of a screen changed across 1024 pixels since start-up.
bool DisplayChangeNeedsRestart(bool largeScreenAtStart, int newScreenWidth);

class CMainFrame : public QWidget {
public:
    // Creates the frame with the organizer view (an empty pane when no factory is given) and
    // applies the default window rectangle; the window is not shown yet.
    CMainFrame(ViewFactory organizerView, ViewFactory albumView);
    // The width the window opens at, before any size is asked for.
    static int StartWidth();
    ~CMainFrame() override;

    // Applies the size rule to `rect` (adjusted in place), rebuilds the skin when the size
    // changed, moves the window and cuts its outline in the given form (1 whole, 0 without the
    // header band).
    void UpdateFrameRegion(int form, RECT& rect);
    // 0 shows the organizer, 1 the album view of the page list; 1 when it switched.
    int SwitchSection(int which);

    // Settings records.
    void LoadFrameSettings();
    void SaveFrameSettings();
    LRESULT ApplyAlbumSettings(WPARAM wParam, LPARAM lParam);
    void SetAlbumSettingsDialog(AlbumSettingsDialogRunner runner) {
        m_settingsDialog = std::move(runner);
    }
    int GetFlipEffect() const { return m_WorkingSettings.flipEffect; }
    int GetFlipSpeed() const { return m_WorkingSettings.flipSpeed; }
    int GetBackdropMode() const { return m_WorkingSettings.backdrop; }
    COLORREF GetBackdropColor() const { return m_WorkingSettings.backdropColor; }
    std::string GetMusicPath() const { return MakeMusicPath(m_WorkingSettings.music); }
    // which 0 the album on show, 1 the organizer: 1 and the sound file's path, or 0 and empty.
    int GetFlipSoundPath(std::string& path, int which);
    PackedDib LoadInsidePageImage();
    COLORREF GetInsideThemeColor() const;

    // The image editor. RunAndWait starts the program and hides the frame until it ends: 1 when
    // the watched file's time or size changed by then, 0 when not or when it cannot start.
    int RunAndWait(const std::vector<std::string>& commandLine, const std::string& watchedFile);
    // The background picture a new page of the inside-page theme starts from; empty on failure.
    std::string MakeEditorBackground(const std::string& theme);
    // Edits the photo's album page (JPEG and TIFF photos have one) on the theme's background;
    // 1 when the page file changed and wants reloading.
    int EditAlbumPage(const std::string& photoPath, const std::string& theme);
    // Edits the photo itself; 1 when it changed.
    int EditPhoto(const std::string& photoPath);

    // The display's width changed (the screen notice calls it).
    void OnDisplayChange(int newScreenWidth);
    // Saves the settings and closes the backdrop; the window goes afterwards.
    void DestroyWindow();

    // Adds the handler of a user message (the album outputs, the search).
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void SetMessageHandler(unsigned message, MessageHandler handler);

    QWidget* ShownView() const { return m_nSection == 2 ? m_pAlbumView : m_pOrgView; }
    // Where the shown view stands: this window, or inside it while the backdrop is painted
    // round the album's book or the view is held within the compositor's area.
    CBookStage& BookStage() { return m_bookStage; }

    // Album outputs (MainFrameCreate.cpp). The chooser sends the chosen output's Create message
    // to the frame; an output joins by adding its handler with SetMessageHandler. The organizer
    // gives the item selected in its list and the folder selected in its tree: the wallpaper's
    // lParam is that item, the backup zip's that folder (else the album's), each a const char*
    // valid during the call. The outputs of an album need pages; the backups do not.
    void OnCreateChooser(const std::string& selectedItem = {}, const std::string& treeFolder = {});
    LRESULT CreateAlbumExe(WPARAM wParam, LPARAM lParam);
    LRESULT OnBuildPackage(WPARAM wParam, LPARAM lParam);

    AlbumSettings m_DefaultSettings;
    AlbumSettings m_WorkingSettings;
    AlbumSettings m_OrgSettings;
    int m_nPageRows = 1;
    int m_nPageCols = 1;
    int m_nStartPage = -999;
    QWidget* m_pOrgView = nullptr;
    QWidget* m_pAlbumView = nullptr;
    QStringList m_PageList;
    RECT m_rcWindow{0, 0, kDefaultWidth, kDefaultHeight};
    int m_nSection = 1;
    PackedDib m_pSkinDib;
    std::future<FrameSkin> m_preparedSkin;  // the first skin, composed while the views are built
    int m_preparedSkinWidth = 0;
    QWidget* m_pBackdrop = nullptr;  // the album backdrop, made by the album view's part
    int m_nSkinLeft = 0;
    QRegion m_hRgnNoHeader;
    QRegion m_hRgnFull;
    int m_nRegionForm = 1;
    bool m_bLargeScreen = true;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int kDefaultWidth = 800, kDefaultHeight = 572;

    void PrepareFrameSkin(int width);
    void RenderFrameSkin(RECT& rect);
    void OnCreate();
    void InstallCreateHandlers();
    // While no album is on show, the album an output is made from: a folder the user picks.
    bool ChooseAlbumForCreate();
    void WatchScreen();
    std::string AlbumFolder() const;
    bool IsVisibleAlbumView() const { return m_pAlbumView && m_pAlbumView->isVisible(); }

    CBookStage m_bookStage{*this};
    ViewFactory m_albumViewFactory;
    AlbumSettingsDialogRunner m_settingsDialog;
    std::map<unsigned, MessageHandler> m_handlers;
    bool m_destroyed = false;
};

}  // namespace zel
