#include "albumview/PageTool.h"

#include "albumview/DrawObj.h"

#include <algorithm>

namespace {

// Made on first use so a tool made during static start-up finds it ready.
std::vector<CPageTool*>& Registry() {
    static std::vector<CPageTool*> tools;
    return tools;
}

bool SamePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

// Only one object has handles a cursor can point at.
CDrawObj* SingleSelection(const IPageToolHost& view) {
    const std::vector<CDrawObj*>& selection = view.Selection();
    return selection.size() == 1 ? selection.front() : nullptr;
}

}  // namespace

POINT CPageTool::s_downPoint{};
UINT CPageTool::s_downFlags = 0;
POINT CPageTool::s_lastPoint{};
int CPageTool::s_currentTool = kPageToolSelect;

CPageTool::CPageTool(int toolNumber) : m_nToolNumber(toolNumber) {
    Registry().push_back(this);
}

CPageTool::~CPageTool() {
    // A tool that goes before the program ends must not be found any more.
    std::vector<CPageTool*>& tools = Registry();
    tools.erase(std::remove(tools.begin(), tools.end(), this), tools.end());
}

void CPageTool::MouseDown(IPageToolHost& view, UINT flags, POINT point) {
    view.CaptureMouse();
    s_downFlags = flags;
    s_downPoint = point;
    s_lastPoint = point;
}

void CPageTool::MouseDoubleClick(IPageToolHost&, UINT, POINT) {}

void CPageTool::MouseUp(IPageToolHost& view, UINT, POINT point) {
    view.ReleaseMouseCapture();
    if (SamePoint(point, s_downPoint))
        s_currentTool = kPageToolSelect;
}

void CPageTool::MouseMove(IPageToolHost& view, UINT, POINT point) {
    s_lastPoint = point;
    view.ShowCursor(Qt::ArrowCursor);
}

void CPageTool::EditProperties(IPageToolHost&) {}

void CPageTool::Cancel() {
    s_currentTool = kPageToolSelect;
}

CPageSelectTool::CPageSelectTool() : CPageTool(kPageToolSelect) {}

void CPageSelectTool::MouseDown(IPageToolHost& view, UINT, POINT) {
    // The page is not dragged, so the press neither captures nor records; the hand only tells
    // the click was taken.
    if (!view.IsAutoplayRunning())
        view.ShowCursor(Qt::PointingHandCursor);
}

void CPageSelectTool::MouseUp(IPageToolHost& view, UINT flags, POINT point) {
    view.SendCommand(kNextPageCommand);
    CPageTool::MouseUp(view, flags, point);
}

void CPageSelectTool::MouseMove(IPageToolHost& view, UINT, POINT point) {
    if (view.HasMouseCapture() || s_currentTool != kPageToolSelect)
        return;
    // Objects on the page are never moved or resized here; over a handle the cursor only shows
    // which way that handle would go.
    const CDrawObj* object = SingleSelection(view);
    if (!object)
        return;
    const int handle = object->HitTestHandle(view.DeviceToLogical(point), view.AlbumView(), true);
    if (handle != 0)
        view.ShowCursor(object->CursorForHandle(handle));
}

void CPageSelectTool::EditProperties(IPageToolHost& view) {
    if (CDrawObj* object = SingleSelection(view))
        object->EditProperties();
}

// The one tool of the program; it lives here, beside FindTool, so it is linked wherever tools
// are looked up.
static CPageSelectTool s_selectTool;

CPageTool* FindTool(int toolNumber) {
    for (CPageTool* tool : Registry()) {
        if (tool->ToolNumber() == toolNumber)
            return tool;
    }
    return nullptr;
}

bool PageButtonDown(IPageToolHost& view, UINT flags, POINT point, bool insidePage) {
    if (view.IsAutoplayRunning())
        view.StopAutoplay();
    else if (!insidePage)
        return false;
    CPageTool::s_currentTool = kPageToolSelect;
    if (CPageTool* tool = FindTool(CPageTool::s_currentTool))
        tool->MouseDown(view, flags, point);
    return true;
}

void PageButtonUp(IPageToolHost& view, UINT flags, POINT point, bool windowDragInProgress) {
    if (view.IsAutoplayRunning()) {
        view.StopAutoplay();
    } else if (CPageTool* tool = FindTool(CPageTool::s_currentTool)) {
        tool->MouseUp(view, flags, point);
    }
    if (!windowDragInProgress)
        CPageTool::s_currentTool = kPageToolSelect;
}
