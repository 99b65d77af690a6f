// The view's frame of work: geometry, updates from the document, scrolling, timers and the
// routing of mouse and key events to the tools.
#include "editor/app/QivImagerView.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "core/files/MessageFormat.h"
#include "core/ui/InputHold.h"
#include "core/ui/WorkerRun.h"
#include "editor/app/ScreenLevel.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/document/QivImagerDoc.h"
#include "platform/FirstWindowSignal.h"

namespace imager {

namespace {

// Milliseconds between flips of the marching outline's phase.
constexpr int kOutlineInterval = 400;
// Milliseconds before the undo-all hint callback fires, once.
constexpr int kHintDelay = 1000;

// 8 x 8 checker of 4 x 4 squares; the second brush is its inverse, so alternating them makes
// the outline march.
QImage Checker(bool inverse) {
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // At (1,1) both coordinates are below 4, so the plain checker is black there; at (5,1)
            // it is white. The inverse flips every square.
            const bool black = ((x < 4) == (y < 4)) != inverse;
            image.setPixel(x, y, black ? 0xFF000000 : 0xFFFFFFFF);
        }
    }
    return image;
}

}  // namespace

// The document is held by reference, so it must outlive the view. Both checker brushes are built
// once, here.
CQivImagerView::CQivImagerView(CQivImagerDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_checkerA(Checker(false)), m_checkerB(Checker(true)) {
    // Tracking delivers moves with no button held; the pointer readout and the cursor updates
    // depend on them.
    viewport()->setMouseTracking(true);
    // With no system background, each paint must cover every pixel of the region it is given.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
}

CQivImagerView::~CQivImagerView() = default;

QSize CQivImagerView::ZoomedSize() const {
    if (!m_doc.m_workingImage)
        return {0, 0};
    // Truncates toward zero: 1001 pixels at zoom 0.5 give 500.
    return QSize(int(float(m_doc.m_workingImage->Width()) * m_doc.ZoomFactor),
                 int(float(m_doc.m_workingImage->Height()) * m_doc.ZoomFactor));
}

QPoint CQivImagerView::Scroll() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

POINT CQivImagerView::ScrollPosition() const {
    const QPoint s = Scroll();
    return POINT{s.x(), s.y()};
}

SIZE CQivImagerView::ClientSize() const {
    // The whole frame inside the border, as if no scroll bar were shown: a fit must not depend
    // on whether the bars happen to be there.
    const QRect inside = contentsRect();
    return SIZE{inside.width(), inside.height()};
}

// Viewport coordinates: scrolling moves the image's origin left and up, so at scroll (30,0) the
// image starts at x = -30.
QRect CQivImagerView::ImageRectClient() const {
    return QRect(-Scroll(), ZoomedSize());
}

// Both tests must pass. A point over the scrolled image but outside the viewport, for instance
// over a bar, does not count.
bool CQivImagerView::OverImage(QPoint client) const {
    return viewport()->rect().contains(client) && ImageRectClient().contains(client);
}

// Converting to image coordinates and back puts the view point on the grid of image pixels at the
// current zoom.
QPoint CQivImagerView::SnapToPixel(QPoint view) const {
    POINT p{view.x(), view.y()};
    m_doc.ViewToImage(&p, true);
    m_doc.ImageToView(&p, true);
    return QPoint(p.x, p.y);
}

void CQivImagerView::UpdateScrollBars() {
    const QSize zoomed = ZoomedSize();
    const QSize client = viewport()->size();
    // Horizontal bar: zoomed width against the client's width; vertical: heights.
    horizontalScrollBar()->setRange(0, std::max(0, zoomed.width() - client.width()));
    // For example, 1200 zoomed pixels in an 800-wide viewport give a range of 0 to 400. The page
    // step stays at least 1 even for an empty viewport.
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setRange(0, std::max(0, zoomed.height() - client.height()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
}

void CQivImagerView::ScrollTo(QPoint position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

// Replaces any earlier opening level and sizes it to the client area. OnUpdate uses it up at the
// next layers-changed hint.
COpeningLevel& CQivImagerView::StartOpeningLevel() {
    const SIZE client = ClientSize();
    m_openingLevel = std::make_unique<COpeningLevel>(QSize(client.cx, client.cy));
    return *m_openingLevel;
}

// Drops every cached display copy and the boundary cache, so the next paint rebuilds them from the
// document's layers.
void CQivImagerView::PixelsChanged() {
    m_workingCopy.Invalidate();
    m_floatingCopy.Invalidate();
    m_innerCopy.Invalidate();
    m_photoCopy.Invalidate();
    m_boundaryCache.reset();
    viewport()->update();
}

size_t CQivImagerView::DisplayMemory() const {
    return m_workingCopy.MemoryBytes() + m_floatingCopy.MemoryBytes() +
           m_innerCopy.MemoryBytes() + m_photoCopy.MemoryBytes();
}

// True when every layer that would be drawn has a display copy ready at the current zoom. A
// missing or empty layer counts as ready. The page photo counts only in composed page mode.
// paintEvent waits on this before the first-window signal.
bool CQivImagerView::LevelsAtHand() const {
    const CRaster* working = m_doc.m_workingImage.get();
    if (!working)
        return true;
    const double zoom = m_doc.ZoomFactor;
    const auto ready = [zoom](const CDisplayCopy& copy, const CRaster* layer) {
        return !layer || layer->IsEmpty() || copy.ReadyFor(*layer, zoom);
    };
    const CRaster* photo =
        m_doc.PageMode == kPageModeComposed ? m_doc.m_pagePhoto.get() : nullptr;
    return ready(m_workingCopy, working) && ready(m_floatingCopy, m_doc.m_floating.get()) &&
           ready(m_innerCopy, working->InnerImage()) && ready(m_photoCopy, photo);
}

void CQivImagerView::OnUpdate(int hint) {
    if (hint == kHintLayersChanged)
        PixelsChanged();
    // The boundary cache is dropped on every hint, not only on a layers change.
    m_boundaryCache.reset();
    if (!m_doc.m_workingImage) {
        UpdateScrollBars();
        viewport()->update();
        return;
    }
    if (m_firstFitPending && m_doc.FitZoomTo(ClientSize())) {
        // Until the window has a size there is nothing to fit to; the next update tries again.
        m_firstFitPending = false;
        m_doc.UpdateSelectionOutline();
    }
    // The levels built while the picture opened go to the working copy at the first layers change
    // after StartOpeningLevel. The opening level is dropped whether or not it yielded any.
    if (hint == kHintLayersChanged && m_openingLevel) {
        std::vector<QImage> levels = m_openingLevel->TakeLevels(*m_doc.m_workingImage);
        if (!levels.empty())
            m_workingCopy.Adopt(*m_doc.m_workingImage, std::move(levels));
        m_openingLevel.reset();
    }
    UpdateScrollBars();
    ReservePartForOneToOne();
    int* anchor = m_doc.m_zoomAnchor;
    // All four entries set means a zoom click left an anchor: an image point (0,1) and the client
    // position (2,3) where it should appear. For example, a point now at view x 900 wanted at x
    // 300 scrolls to 600.
    if (anchor[0] != -1 && anchor[1] != -1 && anchor[2] != -1 && anchor[3] != -1) {
        POINT p{anchor[0], anchor[1]};
        m_doc.ImageToView(&p, true);
        const QSize client = viewport()->size();
        int sx = p.x - anchor[2], sy = p.y - anchor[3];
        // No scroll along an axis when the point would have to come before its client position, or
        // when it already lies on the first screen.
        if (sx < 0 || p.x < client.width()) sx = 0;
        if (sy < 0 || p.y < client.height()) sy = 0;
        ScrollTo(QPoint(sx, sy));
        // Moving the pointer is not allowed everywhere (Wayland); where it is, the clicked
        // point stays under it.
        const QPoint target = viewport()->mapToGlobal(QPoint(p.x, p.y) - Scroll());
        if (isVisible())
            QCursor::setPos(target);
        // The anchor is used once, so later updates fall back to the top-left.
        for (int i = 0; i < 4; ++i) anchor[i] = -1;
    } else {
        // Any update without an anchor scrolls back to the top-left corner.
        ScrollTo(QPoint(0, 0));
    }
    if (m_doc.m_workingImage->Selection())
        StartOutlineTimers();
    else
        StopOutlineTimer();
    // The free-form overlay is tied to the viewport's size and scroll, so it is redrawn only when
    // either has changed during a free-form drag.
    if (m_drag == Drag::FreeForm &&
        (m_freeFormOverlay.size() != viewport()->size() || m_overlayScroll != Scroll()))
        RedrawFreeFormOverlay();
    viewport()->update();
    if (m_events.stateChanged)
        m_events.stateChanged();
    MakeLevelsAside();
}

// Builds the large display levels the shown layers still lack. They are collected here, made on a
// worker while input is held, and handed back to the copy that asked for each.
void CQivImagerView::MakeLevelsAside() {
    if (CInputHold::IsOn()) {
        // A job's worker may be changing the layers that would be read.
        ScheduleLevelsAside();
        return;
    }
    struct Wanted {
        CDisplayCopy* copy;
        const CRaster* layer;
        CDisplayCopy::LargeLevel job;
        QImage level;
    };
    // Nothing is made for a layer whose copy asks for no level at its drawn width.
    std::vector<Wanted> wanted;
    for (const LayerOnScreen& shown : LayersOnScreen()) {
        if (std::optional<CDisplayCopy::LargeLevel> job = shown.copy->LargeLevelToMake(*shown.layer, shown.drawnWidth))
            wanted.push_back({shown.copy, shown.layer, std::move(*job), {}});
    }
    if (wanted.empty())
        return;
    {
        // Clicks and keys meanwhile would change the pictures being read.
        CInputHold hold;
        for (Wanted& w : wanted) w.copy->SetStandIn(true);
        RunOnWorker([&wanted] {
            for (Wanted& w : wanted) w.level = CDisplayCopy::MakeLevel(*w.layer, w.job);
        });
        for (Wanted& w : wanted) w.copy->SetStandIn(false);
    }
    // Levels are provided after the hold has ended, each with the level index its job named.
    for (Wanted& w : wanted) w.copy->Provide(*w.layer, w.job.index, std::move(w.level));
    viewport()->update();
}

// m_levelsAsideDue keeps at most one call pending; requests made before it fires are dropped.
void CQivImagerView::ScheduleLevelsAside() {
    if (m_levelsAsideDue)
        return;
    m_levelsAsideDue = true;
    // While a job holds the input, asked again a little later rather than at every turn of its loop.
    QTimer::singleShot(CInputHold::IsOn() ? 20 : 0, this, [this] {
        m_levelsAsideDue = false;
        // A drag makes what it draws itself; its release makes the rest.
        if (!DragGoesOn())
            MakeLevelsAside();
    });
}

// The same first fit as in OnUpdate, because the window may get its size only now.
void CQivImagerView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_firstFitPending && m_doc.m_workingImage && m_doc.FitZoomTo(ClientSize())) {
        m_firstFitPending = false;
        m_doc.UpdateSelectionOutline();
        m_boundaryCache.reset();
    }
    UpdateScrollBars();
    ReservePartForOneToOne();
    RedrawFreeFormOverlay();
}

// Only a large working image gets a reserved part.
void CQivImagerView::ReservePartForOneToOne() {
    const CRaster* working = m_doc.m_workingImage.get();
    if (!working || !CDisplayCopy::IsLarge(*working))
        return;
    // A draw at 1:1 reads a pixel beside each edge of the part shown and rounds it outwards.
    m_workingCopy.ReservePart(viewport()->size() + QSize(4, 4));
}

// Only the viewport's pixels are moved. During a free-form drag the overlay follows the scroll, so
// it is redrawn.
void CQivImagerView::scrollContentsBy(int dx, int dy) {
    viewport()->scroll(dx, dy);
    if (m_drag == Drag::FreeForm)
        RedrawFreeFormOverlay();
}

// A timer id of 0 means not running. The 10 ms once-timer gives a first flip soon after a
// selection appears, then kills itself in timerEvent.
void CQivImagerView::StartOutlineTimers() {
    if (!m_outlineTimer)
        m_outlineTimer = startTimer(kOutlineInterval);
    if (!m_onceTimer)
        m_onceTimer = startTimer(10);
}

// Only the repeating timer stops; a pending once-timer still fires one flip.
void CQivImagerView::StopOutlineTimer() {
    if (m_outlineTimer)
        killTimer(m_outlineTimer);
    m_outlineTimer = 0;
}

// Calling again while the hint is pending does not restart the delay.
void CQivImagerView::StartUndoAllHintTimer() {
    if (!m_hintTimer)
        m_hintTimer = startTimer(kHintDelay);
}

// Three timers are handled here. The once-timer kills itself and then flips like the outline
// timer. The hint timer fires its callback and returns. Any other id goes to the base class.
void CQivImagerView::timerEvent(QTimerEvent* event) {
    const int id = event->timerId();
    if (id == m_onceTimer) {
        killTimer(m_onceTimer);
        m_onceTimer = 0;
    } else if (id == m_hintTimer) {
        killTimer(m_hintTimer);
        m_hintTimer = 0;
        if (m_events.undoAllHint)
            m_events.undoAllHint();
        return;
    } else if (id != m_outlineTimer) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // Flip the phase and repaint the outline's own pixels only.
    m_outlinePhase ^= 1;
    if (m_drag == Drag::Band)
        viewport()->update(m_shownBand);
    // During a floating drag the selection outline is not repainted.
    if (m_doc.SelectionOutline && m_drag != Drag::Floating)
        viewport()->update(SelectionBoundaryClient() + QRegion(HandlesArea(
                                                          SelectionBoundaryClient().boundingRect())));
}

void CQivImagerView::InvalidateSelectionOutline() {
    if (!m_doc.SelectionOutline)
        return;
    const QRegion boundary = SelectionBoundaryClient();
    viewport()->update(boundary + QRegion(HandlesArea(boundary.boundingRect())));
}

void CQivImagerView::InvalidatePhotoOutline() {
    if (m_doc.PhotoFrameRegion)
        viewport()->update(HandlesArea(m_doc.PhotoFrameRegion->boundingRect().translated(-Scroll())));
}

void CQivImagerView::EraseRubberBand() {
    // The old band's area is repainted before the region is cleared, so the band disappears from
    // the screen.
    viewport()->update(m_shownBand);
    m_shownBand = QRegion();
}

void CQivImagerView::paintEvent(QPaintEvent* event) {
    {
        // The painter ends with its scope, before the first-window signal is scheduled.
        QPainter painter(viewport());
        PaintTo(painter, event->region());
    }
    // A start measured to its first window waits for the picture painted whole; the byte goes
    // once this paint has gone to the screen.
    if (platform::FirstWindowSignalHeld() && m_doc.m_workingImage && LevelsAtHand())
        QTimer::singleShot(0, this, [] { platform::FirstWindowWhole(); });
}

void CQivImagerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Only the left button starts a tool; other presses get the scroll area's default handling.
    PressAt(event->position().toPoint(), event->modifiers());
}

void CQivImagerView::mouseMoveEvent(QMouseEvent* event) {
    MoveTo(event->position().toPoint(), event->modifiers(),
           (event->buttons() & Qt::LeftButton) != 0);
}

void CQivImagerView::mouseReleaseEvent(QMouseEvent* event) {
    // Releases of other buttons are ignored, matching the left-only entry in PressAt.
    if (event->button() != Qt::LeftButton)
        return;
    ReleaseAt(event->position().toPoint(), event->modifiers());
}

void CQivImagerView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        DoubleClickAt(event->position().toPoint());
}

void CQivImagerView::keyPressEvent(QKeyEvent* event) {
    // Delete acts only when there is an inner image or a selection; otherwise the key goes on to
    // the scroll area.
    if (event->key() == Qt::Key_Delete && m_doc.m_workingImage &&
        (m_doc.m_workingImage->InnerImage() || m_doc.m_workingImage->Selection())) {
        if (m_events.command)
            m_events.command(ID_EDIT_DELETE);
        return;
    }
    if (event->key() == Qt::Key_Escape && m_drag == Drag::Tracker) {
        // An abandoned tracker leaves the object as it was.
        m_drag = Drag::None;
        m_buttonDown = false;
        viewport()->update();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CQivImagerView::contextMenuEvent(QContextMenuEvent* event) {
    if (m_events.contextMenu)
        m_events.contextMenu(event->globalPos());
}

void CQivImagerView::leaveEvent(QEvent* event) {
    m_pointer.reset();
    // (-1,-1) lies outside the viewport, so the readout shows its placeholders.
    ReportPointer(QPoint(-1, -1));
    QAbstractScrollArea::leaveEvent(event);
}

void CQivImagerView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    m_doc.ShowImageSize();
}

void CQivImagerView::ReportPointer(QPoint client) {
    if (!m_events.pointerText)
        return;
    if (!OverImage(client)) {
        m_events.pointerText(FillPlaceholders(ImagerString(IDS_POINTER_AT), {"...", "..."}));
        return;
    }
    // A client point (10,20) at scroll (100,0) becomes view (110,20) before ViewToImage converts
    // it.
    POINT p{client.x() + Scroll().x(), client.y() + Scroll().y()};
    m_doc.ViewToImage(&p, false);
    m_events.pointerText(
        FillPlaceholders(ImagerString(IDS_POINTER_AT), {std::to_string(p.x), std::to_string(p.y)}));
}

void CQivImagerView::AfterChange() {
    if (m_events.stateChanged)
        m_events.stateChanged();
}

void CQivImagerView::PressAt(QPoint client, Qt::KeyboardModifiers /*modifiers*/) {
    if (!m_doc.m_workingImage)
        return;
    m_buttonDown = true;
    const int tool = m_doc.CurrentTool;
    const bool selectionTool =
        tool == kToolRectangle || tool == kToolFreeForm || tool == kToolEllipse;
    // The photo is tried before the inner image, so the photo wins where both could be tracked.
    // Both come before the viewport test, so a tracker can be grabbed at the viewport's edge.
    if (selectionTool && m_doc.PageMode == kPageModeComposed && m_doc.m_pagePhoto &&
        m_doc.PhotoActive == 1 && TrackObject(client, Tracked::Photo))
        return;
    if (selectionTool && m_doc.m_workingImage->InnerImage() && TrackObject(client, Tracked::Inner))
        return;
    if (!viewport()->rect().contains(client))
        return;
    switch (tool) {
        case kToolRectangle:
        case kToolFreeForm:
        case kToolEllipse:
            // The outline stops marching while a selection is tracked or drawn; ReleaseAt restarts
            // it when a selection results.
            StopOutlineTimer();
            if (TrackSelection(client))
                return;
            BeginSelection(client);
            break;
        case kToolZoomIn:
        case kToolZoomOut: ZoomClick(client); break;
        default: break;
    }
}

void CQivImagerView::MoveTo(QPoint client, Qt::KeyboardModifiers /*modifiers*/, bool buttonDown) {
    // The pointer readout updates even with no picture. An active drag takes the whole move and
    // skips the cursor update.
    m_pointer = client;
    ReportPointer(client);
    if (!m_doc.m_workingImage)
        return;
    switch (m_drag) {
        case Drag::Floating:
            AutoScroll(client);
            DragFloating(client);
            return;
        case Drag::Tracker: MoveTracker(client); return;
        case Drag::Band:
            if (buttonDown) {
                // The ellipse draws its band only when the move did not auto-scroll; the other
                // tools draw the band and then scroll.
                if (m_doc.CurrentTool == kToolEllipse) {
                    if (!AutoScroll(client))
                        RubberBand(client);
                } else {
                    RubberBand(client);
                    AutoScroll(client);
                }
            }
            return;
        case Drag::FreeForm:
            if (buttonDown)
                CollectFreeFormPoint(client);
            return;
        default: break;
    }
    if (m_doc.CurrentTool == kToolBackgroundFrame)
        MoveBackgroundFrame(client);
    UpdateCursor(client);
}

void CQivImagerView::ReleaseAt(QPoint client, Qt::KeyboardModifiers modifiers) {
    if (!m_doc.m_workingImage)
        return;
    const bool wasDown = m_buttonDown;
    m_buttonDown = false;
    // m_drag is cleared before the finish step runs, so finishing happens with no drag in
    // progress.
    FlattenPhotoOnRelease(client);
    const Drag drag = m_drag;
    m_drag = Drag::None;
    bool selected = false;
    switch (drag) {
        case Drag::Floating: FinishFloatingDrag(); break;
        case Drag::Tracker: FinishTracker(); break;
        case Drag::Band:
            selected = FinishRectangle(modifiers, m_doc.CurrentTool == kToolEllipse);
            break;
        case Drag::FreeForm: selected = FinishFreeForm(modifiers); break;
        default:
            // A plain click reaches pick, fill or background frame only if its press was taken by
            // PressAt.
            if (!wasDown)
                break;
            if (m_doc.CurrentTool == kToolPick || m_doc.CurrentTool == kToolFill)
                PickOrFill(client);
            else if (m_doc.CurrentTool == kToolBackgroundFrame)
                FinishBackgroundFrame();
            break;
    }
    // A new selection starts the outline marching. In composed page mode with the photo active,
    // the photo's handles are repainted too.
    if (selected) {
        StartOutlineTimers();
        if (m_doc.PageMode == kPageModeComposed && m_doc.m_pagePhoto && m_doc.PhotoActive == 1)
            InvalidatePhotoOutline();
    }
    // Every release resets the drag points, the free-form count, the overlay and the rubber band,
    // whatever the drag was.
    m_anchor = m_current = m_previous = QPoint(-1, -1);
    m_doc.m_freeFormCount = 0;
    m_freeFormOverlay = QImage();
    EraseRubberBand();
    AfterChange();
    MakeLevelsAside();
}

void CQivImagerView::DoubleClickAt(QPoint client) {
    const int tool = m_doc.CurrentTool;
    // Acts only while the photo is inactive and a selection tool is chosen.
    if (m_doc.PhotoActive != 0 ||
        !(tool == kToolRectangle || tool == kToolFreeForm || tool == kToolEllipse))
        return;
    // The frame region is in scrolled content coordinates, hence client plus Scroll(). A hit
    // activates the photo, merges any floating selection and redraws both outlines.
    if (m_doc.PhotoFrameRegion && m_doc.PhotoFrameRegion->contains(client + Scroll())) {
        m_doc.PhotoActive = 1;
        InvalidatePhotoOutline();
        InvalidateSelectionOutline();
        m_doc.MergeFloatingSelection(true);
        PixelsChanged();
        AfterChange();
    }
}

}  // namespace imager
