#pragma once
// What the album view asks of the window it sits in beyond the album itself: leaving the album,
// the album's settings (interval, music, backdrop), the window shape, the backdrop window, the
// page-turn files and the image editor. ZELapp's main frame provides it (MainFrameAlbum); a
// player gives its own. Every operation has a plain default, so a host fills in only what it
// offers.

#include "albumview/AlbumWindowRules.h"
#include "albumview/PageTurnEngine.h"
#include "core/image/PackedDib.h"
#include "platform/wintypes.h"

#include <string>

class CBookStage;

class IAlbumFrame {
public:
    virtual ~IAlbumFrame() = default;

    // Exit album: back to the section the album was opened from.
    virtual void SwitchToOrganizer() {}
    // The settings dialog on the album on show (the view has stopped autoplay and music).
    virtual void OpenAlbumSettings() {}

    virtual int AutoplaySeconds() const { return 5; }
    // The full path of the album's music; a path that is no file means none.
    virtual std::string MusicPath() const { return {}; }
    virtual bool BackdropMode() const { return false; }
    virtual COLORREF BackdropColor() const { return 0; }
    // Shows or hides the full-screen backdrop behind the album window.
    virtual void ShowBackdrop(bool show, COLORREF color) {
        (void)show;
        (void)color;
    }
    // Where the book stands (the album window, or the view inside it while the backdrop is
    // painted round the book); null where the view's own window is the book.
    virtual CBookStage* BookStage() { return nullptr; }

    // The window outline: 1 with the header band, 0 without. UpdateFrameRegion sizes and places
    // the book to `screenRect` (adjusted to the sizes the frame allows) and cuts that outline.
    virtual int RegionForm() const { return 1; }
    virtual void UpdateFrameRegion(int form, RECT& screenRect) {
        (void)form;
        (void)screenRect;
    }

    // How this program's album window behaves where the programs differ.
    virtual AlbumWindowStyle WindowStyle() const { return {}; }
    // The tooltip of the skin button at `slot`; `layoutTip` is the one its layout file gives.
    virtual std::string ButtonTip(int slot, const std::string& layoutTip) const {
        (void)slot;
        return layoutTip;
    }
    // The client size the Size button moves to, and whether that enlarges the window (its
    // tooltip then reads "Large").
    virtual QSize SizeToggleTarget(int screenWidth, int clientWidth) const {
        return NextAlbumClientSize(screenWidth, clientWidth);
    }
    virtual bool SizeToggleEnlarges(int screenWidth, int clientWidth) const {
        return ::SizeToggleEnlarges(screenWidth, clientWidth);
    }

    // The flip parameter file and the page-turn sound of one turn.
    virtual PageTurnFiles TurnFiles(TurnDirection direction) {
        (void)direction;
        return {};
    }

    // The image editor on one page: the page file, the photo (empty for a cover) and the
    // background a new page starts from. True when the page changed.
    virtual bool EditInImageEditor(const std::string& pageFile, const std::string& photo,
                                   const std::string& background) {
        (void)pageFile;
        (void)photo;
        (void)background;
        return false;
    }
    // The backgrounds for editing: the cover theme's cover or back page picture extracted from
    // the skin (`back`), and the inside-page theme's editor background.
    virtual std::string CoverBackground(bool back) {
        (void)back;
        return {};
    }
    virtual std::string PageBackground() { return {}; }

    // A picture of the skin archive ("bkimage\\btn_next_on.bmp"), null when there is none.
    virtual PackedDib LoadSkinPicture(const std::string& entry) {
        (void)entry;
        return {};
    }
};
