#pragma once
// What the editor's document asks of the windows that show it: repaints, the status bar, the
// colour bar, the wait cursor, the Save As dialog. Every call does nothing by default, so the
// document also runs without any window (tests, and before its view exists).

#include <functional>
#include <optional>
#include <string>

#include "platform/wintypes.h"

class IMessageSink;
class IRowsWatcher;

// Hint of a view update that means "the layers changed: lay out and repaint".
constexpr int kHintLayersChanged = 1025;
// The same after a zoom step: the pixels are as they were, only their scale changed.
constexpr int kHintZoomChanged = 1026;
// The layers were replaced by a command that already gave the views their screen copies (an
// effect dialog): lay out and repaint without converting the layers again.
constexpr int kHintLayersPlaced = 1027;

// Status bar panes the document writes.
constexpr int kPanePointer = 2;
constexpr int kPaneImageSize = 3;

class IDocumentViews {
public:
    virtual ~IDocumentViews() = default;
    virtual void UpdateAllViews(int /*hint*/) {}
    virtual void RepaintFirstView() {}
    virtual void SetStatusText(int /*pane*/, const std::string& /*text*/) {}
    virtual void SetColorBarColor(COLORREF /*colour*/) {}
    // The view shows the Undo-All hint once, a second after an album page opened.
    virtual void StartUndoAllHintTimer() {}
    virtual void TitleChanged(const std::string& /*title*/) {}
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // Runs a job the user waits for (a picture's decode at open) and returns when it has ended:
    // a window runs it on a worker, repainting meanwhile with the user's input held; without
    // one it runs in place. The job touches nothing the windows show.
    virtual void RunWaitedJob(const std::function<void()>& work) { work(); }
    // Who hears of the rows of a picture being opened as its decoder finishes them (the view,
    // making the level its fitted paint shows); null for no one. Asked before the decode.
    virtual IRowsWatcher* OpeningRowsWatcher() { return nullptr; }
    // The save-file dialog; nothing when the user cancels.
    virtual std::optional<std::string> AskSaveAsPath(const std::string& /*defaultExtension*/,
                                                     const std::string& /*filter*/,
                                                     const std::string& /*currentPath*/) {
        return std::nullopt;
    }
    // A question that a save waits on ("<path> is read-only. Replace it?"): true for Yes. With
    // no window to ask in, the answer is No.
    virtual bool AskYesNo(const std::string& /*question*/) { return false; }
    // Where "Access to <path> was denied." goes when a save cannot write; null drops it.
    virtual IMessageSink* Notices() { return nullptr; }
    // The document is closing: views and frame go.
    virtual void CloseViews() {}
    // A refusal: the text in an "Information!" box owned by the first view.
    virtual void ShowInformation(const std::string& /*text*/) {}
    // The first view's scroll position (view coordinates) and client size; (0, 0) without one.
    virtual POINT ScrollPosition() { return POINT{0, 0}; }
    virtual SIZE ClientSize() { return SIZE{0, 0}; }
    // The marching outline: start it (drawn at once, then every 400 ms) or stop it.
    virtual void StartOutlineTimers() {}
    virtual void StopOutlineTimer() {}
    // Repaints the area the selection outline covers now / the rubber band being dragged.
    virtual void InvalidateSelectionOutline() {}
    virtual void EraseRubberBand() {}
};

// The wait cursor for the length of a scope.
class WaitCursor {
public:
    explicit WaitCursor(IDocumentViews& views) : m_views(views) { m_views.BeginWaitCursor(); }
    ~WaitCursor() { m_views.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    IDocumentViews& m_views;
};
