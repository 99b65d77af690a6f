#pragma once
// The page tools turn mouse actions on an album page into page operations. Tools register
// themselves under a tool number as they are made and are found again with FindTool; the
// album view hands presses on the page to the tool of the current tool number. The only tool
// is the select tool (number 0): a click on the page turns to the next page.
//
// The numbers 2 and 3 are the view's own while it moves or resizes its window with the mouse
// (and when that drag ends); no tool stands under them, so such drags never reach a tool.

#include "platform/wintypes.h"

#include <Qt>

#include <vector>

class CDrawObj;
class IAlbumView;

// The view's next-page command, sent by a click on the page.
constexpr int kNextPageCommand = 32776;

constexpr int kPageToolSelect = 0;
constexpr int kPageToolWindowDrag = 2;
constexpr int kPageToolWindowDragEnded = 3;

// What the tools need of the view they work in.
class IPageToolHost {
public:
    virtual ~IPageToolHost() = default;

    virtual bool IsAutoplayRunning() const = 0;
    virtual void StopAutoplay() = 0;
    // The view's window holding the mouse capture.
    virtual bool HasMouseCapture() const = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouseCapture() = 0;
    virtual const std::vector<CDrawObj*>& Selection() const = 0;
    virtual POINT DeviceToLogical(POINT point) const = 0;
    // The view the page objects are hit-tested against.
    virtual const IAlbumView& AlbumView() const = 0;
    // Delivers WM_COMMAND with the id and no control to the view's window, synchronously.
    virtual void SendCommand(int id) = 0;
    // Shows the cursor at once, until the view next sets its own.
    virtual void ShowCursor(Qt::CursorShape shape) = 0;
};

class CPageTool {
public:
    explicit CPageTool(int toolNumber);
    virtual ~CPageTool();
    CPageTool(const CPageTool&) = delete;
    CPageTool& operator=(const CPageTool&) = delete;

    int ToolNumber() const { return m_nToolNumber; }

    // Points are in the view's client coordinates; flags are the mouse-key flags of the event.
    virtual void MouseDown(IPageToolHost& view, UINT flags, POINT point);
    virtual void MouseDoubleClick(IPageToolHost& view, UINT flags, POINT point);
    virtual void MouseUp(IPageToolHost& view, UINT flags, POINT point);
    virtual void MouseMove(IPageToolHost& view, UINT flags, POINT point);
    virtual void EditProperties(IPageToolHost& view);
    virtual void Cancel();

    // The state all tools share: where and with which keys the last press happened, the last
    // point the mouse was seen at, and the current tool number (shared with the view).
    static POINT s_downPoint;
    static UINT s_downFlags;
    static POINT s_lastPoint;
    static int s_currentTool;

private:
    int m_nToolNumber;
};

// Turns the next page on a click; shows the handle cursors of a single selected object.
class CPageSelectTool : public CPageTool {
public:
    CPageSelectTool();

    void MouseDown(IPageToolHost& view, UINT flags, POINT point) override;
    void MouseUp(IPageToolHost& view, UINT flags, POINT point) override;
    void MouseMove(IPageToolHost& view, UINT flags, POINT point) override;
    void EditProperties(IPageToolHost& view) override;
};

// The first registered tool of the number, or null.
CPageTool* FindTool(int toolNumber);

// How the view hands a left press on to the tools. A press while autoplay runs stops autoplay
// and counts as a page press wherever it lies; otherwise a press outside the page belongs to
// the view's window drag and no tool is called. Answers whether the tools took the press;
// when not, the view starts its drag (and sets s_currentTool to kPageToolWindowDrag).
bool PageButtonDown(IPageToolHost& view, UINT flags, POINT point, bool insidePage);
// The left release after a press in the view: while autoplay runs it only stops it, otherwise
// the current tool (if any) gets the release. The tool number returns to the select tool
// unless a window drag is in progress.
void PageButtonUp(IPageToolHost& view, UINT flags, POINT point, bool windowDragInProgress);
