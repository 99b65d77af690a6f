#pragma once
// What the album view takes from the program around it: the album (its photo list and start
// page), the pictures of its pages and the frame it sits in. The main frame provides it in the
// program (MainFramePageSource); tests give a small stand-in.

#include "albumview/PageLayout.h"
#include "core/image/PackedDib.h"
#include "platform/wintypes.h"

#include <string>

class IAlbumPageSource {
public:
    virtual ~IAlbumPageSource() = default;

    virtual int PageCount() const = 0;
    // Full path of photo `index` (0 .. PageCount()-1).
    virtual std::string PagePath(int index) const = 0;
    // The page an album opens at: -999 for the front cover, else a photo index.
    virtual int StartPage() const = 0;

    // The front (0) or back (1) cover picture; empty when there is none.
    virtual std::string CoverPageFile(int which) = 0;
    // The inside-page theme of the album on show, its strip picture and its page colour.
    virtual std::string InsideTheme() const = 0;
    virtual PackedDib LoadInsidePageImage() = 0;
    virtual COLORREF InsideThemeColor() const = 0;
    // The header band picture of the album view.
    virtual PackedDib LoadHeaderImage() = 0;
    // Whether the header shows the album's caption under the program's name.
    virtual bool HeaderHasCaption() const { return false; }

    // The frame's rendered skin (null when there is none) and the width of its left key columns.
    virtual const PackedDib* FrameSkin() const = 0;
    virtual int SkinLeft() const = 0;
    // How the page lies in the window: the book, or the compact book of the e-mail album player.
    virtual PageLayout Layout() const { return PageLayout::Book; }
};
