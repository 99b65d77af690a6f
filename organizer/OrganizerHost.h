#pragma once
// What the organizer asks of the program around it: the application's working folders, login
// state and skin, and the main frame's page list, settings records, window shape, section switch
// and the notices. ZELapp provides it (zelapp/OrganizerLink); tests give a small stand-in.

#include "platform/wintypes.h"

#include <string>
#include <vector>

class CBookStage;
class CSkinArchive;
class IPagePreviewHost;
class PackedDib;
class QWidget;

class IOrganizerHost {
public:
    virtual ~IOrganizerHost() = default;

    // The application.
    virtual std::string OrganizerFolder() const = 0;
    virtual std::string ProtectorFolder() const = 0;
    virtual std::string MusicFolder() const = 0;
    virtual bool IsFirstRun() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual CSkinArchive* Skin() = 0;
    virtual void SetFolderGuard(bool on) = 0;
    // While the guards are on: each working folder that is there without its guard file (it
    // came back after it went, or the file was deleted) is guarded again.
    virtual void RenewFolderGuards() = 0;
    virtual void DeleteSkinTemp() = 0;
    // What the cover panel the organizer opens with needs; null: the organizer starts without it.
    virtual IPagePreviewHost* PagePreviewHost() = 0;

    // The main frame: the album to show and its settings.
    virtual QWidget* FrameWindow() = 0;
    virtual void SetPageList(const std::vector<std::string>& pages) = 0;
    virtual std::vector<std::string> PageList() const = 0;
    virtual void SetStartPage(int page) = 0;
    // The working settings become the defaults, or the album's own qiv_set.dat beside the first
    // page when it holds a whole record of the current version.
    virtual void LoadWorkingSettings() = 0;
    virtual std::string WorkingInsideTheme() const = 0;
    virtual std::string OrganizerInsideTheme() const = 0;
    virtual std::string OrganizerMusicPath() const = 0;
    virtual COLORREF OrganizerPageColor() const = 0;
    // The composed skin of the frame at its current size; null without skin.
    virtual const PackedDib* FrameSkin() const = 0;
    virtual int RegionForm() const = 0;
    // Applies the frame's size rule to the rectangle (screen coordinates), moves and reshapes.
    virtual void UpdateFrameRegion(int form, RECT& rect) = 0;
    // Where the organizer stands in the frame (the window itself, or inside it while held
    // within the compositor's area); null where the frame's window is always the organizer.
    virtual CBookStage* BookStage() { return nullptr; }
    // Switches the frame to the album of the page list; false when it did not switch.
    virtual bool ShowAlbumView() = 0;
    // The image editor on the photo, or on the photo's album page with the working theme; true
    // when the file changed.
    virtual bool EditPhoto(const std::string& photo) = 0;
    virtual bool EditAlbumPage(const std::string& photo) = 0;
    virtual void MinimizeProgram() = 0;
    virtual void CloseProgram() = 0;

    // The notices.
    virtual void ShowOpenAlbumFirst(QWidget* owner) = 0;
    virtual void ShowOpenAlbumOrFolderFirst(QWidget* owner) = 0;
    // The viewing tip, unless the user switched it off.
    virtual void ShowViewingTip(QWidget* owner) = 0;
    virtual void ShowStartingNotice(QWidget* owner) = 0;
    // Decides and shows the update reminder (first call only stores the time).
    virtual void CheckUpdateReminder(QWidget* owner) = 0;
};
