#pragma once
// CQivImagerView: the scroll view of one editor window. It paints the document's layers at the
// zoom, keeps the selection outline marching, runs the mouse tools (selections, moving and
// resizing objects, fill, pick, zoom clicks, the background frame) and reports the pointer's
// pixel to the status bar and the colour bar. Paints draw only what the window shows, from kept
// screen copies of the layers.

#include <QAbstractScrollArea>
#include <QBrush>
#include <QRegion>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/app/DisplayCopy.h"
#include "editor/app/EffectPreview.h"
#include "editor/app/OpeningLevel.h"
#include "editor/app/RectTracker.h"
#include "platform/wintypes.h"

class CQivImagerDoc;
class CRaster;

namespace imager {

// The pixels of a region that have a diagonal neighbour outside it: its one-pixel inner outline.
QRegion RegionBoundary(const QRegion& region);

// What the view tells the windows around it.
struct ViewEvents {
    std::function<void(const std::string&)> pointerText;  // status pane 2
    std::function<void(COLORREF)> colorPicked;            // the colour bar's colour
    std::function<void(std::unique_ptr<CRaster>)> backgroundCopied;
    std::function<void()> stateChanged;  // tool or selection changed: refresh the buttons
    std::function<void(int)> command;    // a command the view sends (zoom at a point, Delete)
    std::function<void(QPoint)> contextMenu;
    std::function<void()> undoAllHint;
};

class CQivImagerView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CQivImagerView(CQivImagerDoc& doc, QWidget* parent = nullptr);
    ~CQivImagerView() override;

    ViewEvents& Events() { return m_events; }
    CQivImagerDoc& Document() { return m_doc; }

    // The document changed its layers (hint 1025), only its zoom (1026), or its layers with
    // their screen copies given (1027).
    void OnUpdate(int hint);
    // The layers' pixels changed in place: the screen copies renew at the next paint.
    void PixelsChanged();
    // The level the fitted view will show of the picture about to be opened, for its decoder
    // to make; the next layout of new layers (OnUpdate 1025) takes it when it is theirs.
    COpeningLevel& StartOpeningLevel();

    POINT ScrollPosition() const;
    SIZE ClientSize() const;
    void StartOutlineTimers();
    void StopOutlineTimer();
    void StartUndoAllHintTimer();
    void InvalidateSelectionOutline();
    void InvalidatePhotoOutline();
    void EraseRubberBand();

    // The pixel under the pointer where the last move over the window left it: false off the
    // image or outside the window. The pointer is never asked of the display, which answers
    // only after a round trip that a busy desktop makes late.
    bool ColorUnderCursor(COLORREF& colour, int& x, int& y) const;

    // Paints the view's layers for the client area `exposed` (client coordinates).
    void PaintTo(QPainter& painter, const QRegion& exposed);
    // The client point as a scroll position would leave it; used by drags and the benchmarks.
    void ScrollTo(QPoint position);
    // Memory the kept screen copies hold.
    size_t DisplayMemory() const;
    // Whether the next paint finds every layer's level made, and so converts no whole layer.
    bool LevelsAtHand() const;
    // An open effect dialog's result, shown in place of its layer; null takes it away.
    void SetEffectPreview(const EffectPreview* preview);
    // An open effect dialog changed the layers: the screen copies it made are taken as they are.
    void LayersPlaced(LayerChange change);
    // Makes on a worker, the user's input held, every level the next paint would have to make
    // from a large layer's rows, a pass over the whole picture; the window paints what it has
    // meanwhile. Updates, commands and clicks that change the picture end with it. While a job
    // holds the input it is left for when the job has ended.
    void MakeLevelsAside();
    // Has the memory a 1:1 draw of a large picture converts its part in made now at the view's
    // size, its pages mapped by a worker: the first zoom to 1:1 would fault in a window's worth
    // of fresh memory on the window's thread (about 20 ms on a virtual machine).
    void ReservePartForOneToOne();

    // Mouse handling in client coordinates, also driven by the benchmarks and tests.
    void PressAt(QPoint client, Qt::KeyboardModifiers modifiers);
    void MoveTo(QPoint client, Qt::KeyboardModifiers modifiers, bool buttonDown);
    void ReleaseAt(QPoint client, Qt::KeyboardModifiers modifiers);
    void DoubleClickAt(QPoint client);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    enum class Drag { None, Band, FreeForm, Floating, Tracker, Frame };
    enum class Tracked { Selection, Inner, Photo };

    // A layer as the paint draws it: its screen copy and the width it is drawn at.
    struct LayerOnScreen {
        CDisplayCopy* copy;
        const CRaster* layer;
        int drawnWidth;
    };
    std::vector<LayerOnScreen> LayersOnScreen();
    // A paint that found a large layer's level missing has it made after the paint.
    void ScheduleLevelsAside();
    // Whether a drag is on: the piece it moves is drawn at once, its level made where needed.
    bool DragGoesOn() const { return m_buttonDown || m_drag != Drag::None; }

    // --- geometry ---
    QSize ZoomedSize() const;
    QRect ImageRectClient() const;  // the image rectangle in client coordinates
    QPoint Scroll() const;
    bool OverImage(QPoint client) const;
    void UpdateScrollBars();
    QPoint SnapToPixel(QPoint view) const;

    // --- painting (ViewPaint.cpp) ---
    void PaintSurround(QPainter& painter, const QRegion& exposed);
    void PaintLayers(QPainter& painter, const QRegion& exposed);
    void PaintOverlays(QPainter& painter, const QRegion& exposed);
    // Draws the layer from its screen copy, or the effect preview that stands for it.
    void DrawLayer(QPainter& painter, CDisplayCopy& copy, const CRaster& layer, const QRectF& target,
                   const QRect& visible);
    bool HiddenByPreview(const CRaster* layer) const;
    // The screen copy kept for the document's layer `layer`; null when it is none of them.
    CDisplayCopy* CopyOf(const CRaster* layer);
    void PaintMovedPreview(QPainter& painter, const QRegion& exposed);
    void DrawHandles(QPainter& painter, const QRect& box) const;
    void DrawOutlineRing(QPainter& painter, const QRect& box) const;
    QBrush PhaseBrush() const;
    QRegion SelectionBoundaryClient();
    QRect HandlesArea(const QRect& box) const;

    // --- selection tools (ViewSelectTools.cpp) ---
    void BeginSelection(QPoint client);
    void RubberBand(QPoint client);
    void CollectFreeFormPoint(QPoint client);
    bool FinishRectangle(Qt::KeyboardModifiers modifiers, bool ellipse);
    bool FinishFreeForm(Qt::KeyboardModifiers modifiers);
    QRegion BandRegionClient() const;
    bool AutoScroll(QPoint client);
    void DrawFreeFormSegment(int index);
    void RedrawFreeFormOverlay();

    // --- objects and other tools (ViewObjectTools.cpp) ---
    bool TrackSelection(QPoint client);
    bool TrackObject(QPoint client, Tracked what);
    void MoveTracker(QPoint client);
    void FinishTracker();
    void DragFloating(QPoint client);
    void FinishFloatingDrag();
    void PickOrFill(QPoint client);
    void ZoomClick(QPoint client);
    void MoveBackgroundFrame(QPoint client);
    void FinishBackgroundFrame();
    void UpdateCursor(QPoint client);
    void FlattenPhotoOnRelease(QPoint client);
    // The layer under a view point, and the pixel of it; null off every layer.
    CRaster* SourceLayer(QPoint view, bool forPick, QPoint& pixel, bool& isBorder) const;
    QRect ObjectRectView(Tracked what) const;

    void ReportPointer(QPoint client);
    void AfterChange();

    CQivImagerDoc& m_doc;
    ViewEvents m_events;
    bool m_firstFitPending = true;
    int m_outlinePhase = 0;
    int m_outlineTimer = 0;
    int m_onceTimer = 0;
    int m_hintTimer = 0;
    QImage m_checkerA, m_checkerB;

    CDisplayCopy m_workingCopy, m_floatingCopy, m_innerCopy, m_photoCopy;
    std::unique_ptr<COpeningLevel> m_openingLevel;
    std::optional<EffectPreview> m_effectPreview;
    std::optional<QRegion> m_boundaryCache;  // of SelectionOutline, view coordinates
    QRegion m_boundarySource;

    Drag m_drag = Drag::None;
    QPoint m_anchor{-1, -1}, m_current{-1, -1}, m_previous{-1, -1};  // view coordinates
    QRegion m_shownBand;  // client coordinates of the band drawn last

    // Free-form path, drawn stroke by stroke into an overlay of the window's size.
    QImage m_freeFormOverlay;
    QPoint m_overlayScroll;
    int m_dashCount = 0;

    // Floating drag; the selection is lifted at its first move.
    bool m_liftOnMove = false;
    QPoint m_dragStart;
    std::optional<QRegion> m_dragRegion;  // view coordinates

    // Tracker.
    Tracked m_tracked = Tracked::Selection;
    CRectTracker m_tracker;  // client coordinates at the press
    int m_trackHit = -1;
    QPoint m_trackStart;
    QRect m_trackRect;  // client coordinates, the rectangle now
    bool m_trackMoved = false;

    bool m_buttonDown = false;
    std::optional<QPoint> m_pointer;  // client coordinates, while over the window
    bool m_levelsAsideDue = false;
};

}  // namespace imager
