#pragma once
// player::CMainFrame: the window of ZELCab and Pocketreel. Its start-up finds the album in the
// program's own file, asks for the password of a protected album (ZELCab), unpacks it into a
// private folder, reads the page list and the player settings, and shapes the window as a book;
// only then does the album view show. The view is the album view's own, toolbar, keys, mouse
// and autoplay included; the frame gives it the album's settings and files through
// CPlayerAlbumFrame. Leaving removes the folder again.

#include <QRegion>
#include <QWidget>

#include <string>
#include <vector>

#include "albumview/BookStage.h"
#include "core/files/MessageSink.h"
#include "core/formats/PlayerSettingsFile.h"
#include "core/image/PackedDib.h"
#include "platform/wintypes.h"

class CZELDoc;
class CZELView;
class QScreen;

namespace player {

// The package a player reads: normally its own file; tests and tools name another.
struct PlayerPackage {
    std::string path;  // empty: the running program's own file
};

class CMainFrame : public QWidget {
public:
    CMainFrame(PlayerKind kind, CZELDoc& document, PlayerPackage package = {});
    ~CMainFrame() override;

    // The whole start-up. True when the album is ready to show; false ends the program (the
    // user has been told where there was something to tell) with ExitCode().
    bool OnCreate();
    // 0 when a start-up that did not show the album had nothing to tell (a player without an
    // album, the password question cancelled), kToldFailure when it told a failure.
    static constexpr int kToldFailure = 1;
    int ExitCode() const { return m_exitCode; }
    bool IsAlbumLoaded() const { return m_albumLoaded; }

    PlayerKind Kind() const { return m_kind; }
    const std::string& ExtractFolder() const { return m_extractFolder; }
    const std::vector<std::string>& PageList() const { return m_pageList; }
    // Whether the album brought its texts in the system's language.
    bool HasAlbumLanguage() const { return m_albumLanguage; }

    // Settings the album view asks for.
    void ReadAlbumSettings();
    int GetFlipEffect() const { return m_effect; }
    int GetFlipSpeed() const { return m_speed; }
    int GetInterval() const { return m_interval; }
    int GetBackdropMode() const { return m_backdropOn; }
    COLORREF GetBackdropColor() const { return m_backdropColor; }
    COLORREF GetInsideThemeColor() const { return m_pageColor; }
    int GetPhotoWidth() const { return m_photoWidth; }
    std::string GetFlipIniPath(int effect, int speed, int direction) const;
    // 1 and the sound's path when page-turn sound is on and the album has one.
    int GetFlipSoundPath(std::string& out) const;
    std::string GetMusicPath() const;
    // The cover (0) or back (1) page file; "" after telling the user when the album lacks it.
    std::string GetCoverPageFile(int which);
    PackedDib LoadInsidePageImage() const;
    PackedDib LoadHeaderImage() const;
    const PackedDib& SkinImage() const { return m_skinImage; }
    int SkinLeft() const { return m_skinLeft; }
    bool IsMusicOn() const { return m_musicOn; }
    bool IsSoundOn() const { return m_soundOn; }
    void SetMusicOn(bool on) { m_musicOn = on; }
    void SetSoundOn(bool on) { m_soundOn = on; }
    void SetInterval(int seconds);
    void SetFlip(int effect, int speed);
    // The backdrop the album asks for; the view shows or hides it.
    void SetBackdrop(bool on, COLORREF color);
    void ShowBackdrop(bool show, COLORREF color);
    // Where the album's book stands: this window, or the view inside it while the backdrop is
    // painted round the book.
    CBookStage& BookStage() { return m_bookStage; }

    // Window shape: applies rect (screen coordinates, may change) and the region form.
    void UpdateFrameRegion(int form, RECT& rect);
    int RegionForm() const { return m_form; }
    bool IsAtLimit() const { return m_atLimit; }

    // The screen's size changed while the album plays (resolution change, monitor swap): when
    // it crossed the 1024-pixel line the player was started on one side of, the music stops.
    // The start-time side is kept, so crossing back stops nothing more.
    void OnDisplayChange(int screenWidth);

    // The "Setting" dialog; afterwards the view applies the backdrop and the music again.
    void RunSettingsDialog();
    bool IsAutoplayRunning() const;
    CZELView* View() const { return m_view; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Unpack();
    bool ReadPageList();
    void CreateView();
    void OnDestroy();
    void WatchDisplay(QScreen* screen);

    PlayerKind m_kind;
    CZELDoc& m_document;
    PlayerPackage m_package;
    int m_packageFd = -1;
    bool m_albumLoaded = false;
    int m_exitCode = 0;
    bool m_albumLanguage = false;
    bool m_largeScreen = true;  // the screen was at least 1024 pixels wide at the start

    std::string m_extractFolder;  // with its trailing '/'
    std::vector<std::string> m_pageList;
    std::string m_musicPath;
    bool m_musicOn = true;
    bool m_soundOn = true;
    int m_effect = 1;
    int m_speed = 1;
    int m_interval = 2;
    int m_backdropOn = 0;
    COLORREF m_backdropColor = 0;
    COLORREF m_pageColor = 0;
    int m_photoWidth = 240;
    std::string m_insidePage, m_coverPage, m_backPage;

    PackedDib m_skinImage;
    int m_skinLeft = 0;
    QRegion m_regions[2];
    int m_form = 1;
    bool m_atLimit = false;
    RECT m_window{0, 0, 800, 572};
    QWidget* m_backdrop = nullptr;
    CBookStage m_bookStage{*this};

    CSilentSink m_unreadablePhotos;
    CZELView* m_view = nullptr;
    bool m_destroyed = false;
};

}  // namespace player
