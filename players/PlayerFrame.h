#pragma once
// player::CMainFrame: the window of ZELCab and Pocketreel. Its start-up finds the album in the
// program's own file, asks for the password of a protected album (ZELCab), unpacks it into a
// private folder, reads the page list and the player settings, and shapes the window as a book;
// only then does the album view show. Leaving removes the folder again.

#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/files/MessageSink.h"
#include "core/formats/PlayerSettingsFile.h"
#include "core/image/PackedDib.h"
#include "platform/wintypes.h"

class CZELDoc;
class CZELView;
class CPageTurnEngine;
class CImageButton;

namespace player {

// The package a player reads: normally its own file; tests and tools name another.
struct PlayerPackage {
    std::string path;  // empty: the running program's own file
};

class CMainFrame : public QWidget {
public:
    // Toolbar commands of the players' skin buttons.
    enum Command : int {
        kAutoplay = 1800, kStop = 1801, kFirst = 1802, kPrevious = 1803, kNext = 1804, kLast = 1805,
        kSetting = 1806, kMinimize = 1808, kExit = 1809, kSize = 1810,
    };

    CMainFrame(PlayerKind kind, CZELDoc& document, PlayerPackage package = {});
    ~CMainFrame() override;

    // The whole start-up. True when the album is ready to show; false ends the program (the
    // user has been told where there was something to tell).
    bool OnCreate();
    bool IsAlbumLoaded() const { return m_albumLoaded; }

    PlayerKind Kind() const { return m_kind; }
    const std::string& ExtractFolder() const { return m_extractFolder; }
    const std::vector<std::string>& PageList() const { return m_pageList; }

    // Settings the album view asks for.
    void ReadAlbumSettings();
    int GetFlipEffect() const { return m_effect; }
    int GetFlipSpeed() const { return m_speed; }
    int GetInterval() const { return m_interval; }
    int GetBackdropMode() const { return m_backdropOn; }
    COLORREF GetBackdropColor() const { return m_backdropColor; }
    COLORREF GetInsideThemeColor() const { return m_pageColor; }
    std::string GetFlipIniPath(int effect, int speed, int direction) const;
    // 1 and the sound's path when page-turn sound is on and the album has one.
    int GetFlipSoundPath(std::string& out) const;
    std::string GetMusicPath() const;
    std::string GetCoverPageFile(int which) const;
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
    void SetBackdrop(bool on, COLORREF color);

    // Window shape: applies rect (screen coordinates, may change) and the region form.
    void UpdateFrameRegion(int form, RECT& rect);
    int RegionForm() const { return m_form; }
    bool IsAtLimit() const { return m_atLimit; }

    // The commands of the skin buttons.
    void OnCommand(int id);
    bool IsAutoplayRunning() const { return m_autoplay.isActive(); }
    void StartAutoplay();
    void StopAutoplay();
    // The album's music, when it has some and music is on.
    void StartMusic();
    void StopMusic();
    CZELView* View() const { return m_view; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Unpack();
    bool ReadPageList();
    void CreateView();
    void LoadToolbarButtons();
    void LayoutToolbar();
    void OnAutoplayTick();
    void OnHoverPoll();
    void RunSettingsDialog();
    void OnSizeCommand();
    void OnDestroy();

    PlayerKind m_kind;
    CZELDoc& m_document;
    PlayerPackage m_package;
    int m_packageFd = -1;
    bool m_albumLoaded = false;
    bool m_largeScreen = true;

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

    CSilentSink m_unreadablePhotos;
    CZELView* m_view = nullptr;
    std::unique_ptr<CPageTurnEngine> m_turns;
    std::vector<CImageButton*> m_buttons;  // by position; null where there is none
    QTimer m_autoplay;                     // timer 100
    QElapsedTimer m_autoplayClock;
    QTimer m_hoverPoll;                    // timer 102
    QPoint m_dragOffset;
    bool m_dragging = false;
    bool m_destroyed = false;
};

}  // namespace player
