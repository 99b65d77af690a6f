/*
 * Runs the editor's main window. The constructor builds the actions first; the menus, toolbars and
 * colour bar that follow all read the action map. A 150 ms timer keeps button states and the
 * colour readout current. OpenDocumentFile adds a document window to the MDI area before opening
 * its file, and closes it again on failure. ConnectView routes a view's events to the status
 * panes, the colour bar and Dispatch. Closing the window defers first to the input hold and then
 * to the app's close-all.
 */
#include "editor/app/MainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "editor/app/EditorMessageBox.h"
#include "core/files/MessageFormat.h"
#include "core/ui/InputHold.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/ColorBar.h"
#include "editor/app/EffectCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/app/QivImagerApp.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"

namespace imager {

CMainFrame::CMainFrame(CQivImagerApp& app) : m_app(app), m_mdi(new QMdiArea(this)) {
    setWindowTitle(QString::fromStdString(ImagerString(IDS_MAIN_TITLE)));
    setCentralWidget(m_mdi);
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    m_mdi->setBackground(QColor(128, 128, 128));
    setAcceptDrops(true);
    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateStatusBar();
    CreateColorBar();
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] {
        if (CChildFrame* child = ActiveChild())
            child->Document().ShowImageSize();
        RefreshCommands();
    });
    // The cached clipboard answer is dropped on each change, so the next refresh asks again.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { m_clipboardHasImage.reset(); });
    // The buttons follow the documents' states, and the colour bar the pointer, at idle time.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, [this] {
        RefreshCommands();
        UpdateReadout();
    });
    idle->start(150);
    RegisterEffectCommands(*this);
    RefreshCommands();
}

CMainFrame::~CMainFrame() {
    // The document windows go first, while the frame they report to is still whole: left to
    // the widget's own teardown, their activation signals would reach a half-destroyed frame.
    disconnect(m_mdi, nullptr, this, nullptr);
    // Deleting the area before QMainWindow's teardown also removes it from the frame's children,
    // so it is not deleted a second time.
    delete m_mdi;
}

CChildFrame* CMainFrame::ActiveChild() const {
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    if (!active && !m_mdi->subWindowList().isEmpty())
        active = m_mdi->subWindowList().back();
    return dynamic_cast<CChildFrame*>(active);
}

QList<CChildFrame*> CMainFrame::Children() const {
    QList<CChildFrame*> children;
    for (QMdiSubWindow* window : m_mdi->subWindowList()) {
        if (auto* child = dynamic_cast<CChildFrame*>(window))
            children << child;
    }
    return children;
}

bool CMainFrame::OpenDocumentFile(const std::string& path, bool handOverAllowed) {
    auto doc = std::make_unique<CQivImagerDoc>();
    doc->HandOverAllowed = handOverAllowed;
    CQivImagerDoc* raw = doc.get();
    auto* child = new CChildFrame(*this, std::move(doc));
    // The window is shown before the file opens, so a failed open has to close it again.
    m_mdi->addSubWindow(child);
    child->showMaximized();
    if (!raw->OnOpenDocument(path)) {
        // The reason is read before the close, since the document belongs to the window being
        // closed.
        const std::string reason = raw->OpenFailure();
        raw->SetViews(nullptr);
        child->CloseDocument();
        RefreshCommands();
        // Which file, and why: an empty window alone would leave the user guessing.
        ShowMessageBox(this, QMessageBox::Warning, QString::fromStdString(ImagerString(IDS_MAIN_TITLE)),
                       QString::fromStdString(FillPlaceholders(ImagerString(IDS_NOT_OPENED), {path, reason})));
        return false;
    }
    child->TitleChanged(raw->GetTitle());
    // The open laid out the new layers already (and gave the view the level its decode made):
    // this lays out again without dropping the screen copies.
    child->View().OnUpdate(kHintLayersPlaced);
    raw->ShowImageSize();
    RefreshCommands();
    m_app.NoteOpened(raw->Folder);
    return true;
}

void CMainFrame::ConnectView(CChildFrame& child) {
    CQivImagerView& view = child.View();
    ViewEvents& events = view.Events();
    events.pointerText = [this](const std::string& text) { SetStatusText(2, text); };
    events.colorPicked = [this](COLORREF colour) { SetColorBarColor(colour); };
    events.backgroundCopied = [this](std::unique_ptr<CRaster> piece) {
        // The copied piece moves into the app, replacing any earlier one, and the refresh lets the
        // buttons reflect it.
        m_app.m_backPaster = std::move(piece);
        RefreshCommands();
    };
    events.stateChanged = [this] { RefreshCommands(); };
    events.command = [this](int id) { Dispatch(id); };
    events.contextMenu = [this](QPoint at) {
        if (QMenu* menu = m_documentMenus.value(4, nullptr))
            menu->exec(at);
    };
    events.undoAllHint = [this, &child] { ShowUndoAllHint(child); };
}

void CMainFrame::DocumentClosed(CChildFrame* /*child*/) {
    SetStatusText(2, "");
    SetStatusText(3, "");
    // Deferred to the event loop, so the refresh runs after the closing call has returned rather
    // than inside it.
    QTimer::singleShot(0, this, [this] { RefreshCommands(); });
}

void CMainFrame::SetStatusText(int pane, const std::string& text) {
    // Panes exist only after CreateStatusBar. Any index outside 0 to 6, or a pane not yet made, is
    // ignored.
    if (pane >= 0 && pane < 7 && m_panes[pane])
        m_panes[pane]->setText(QString::fromStdString(text));
}

void CMainFrame::SetColorBarColor(COLORREF colour) {
    if (m_colorBar)
        m_colorBar->SetBarColor(colour);
}

void CMainFrame::UpdateReadout() {
    if (!m_colorBar)
        return;
    CChildFrame* child = ActiveChild();
    COLORREF colour = 0;
    int x = 0, y = 0;
    // Without an active document, or when the pointer gives no colour, the readout is told unknown
    // with colour 0. The coordinates are not used here.
    const bool known = child && child->View().ColorUnderCursor(colour, x, y);
    m_colorBar->ShowReadout(known, colour);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The window manager's close, served by a job's loop: the documents go once it has ended.
    if (CInputHold::IsOn()) {
        event->ignore();
        CInputHold::CloseAfterwards(this);
        return;
    }
    // If the app does not close every document, the window stays open.
    if (!m_app.OnCloseAll()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // Each local file opens in its own window with hand-over off. Non-local URLs are skipped, and
    // a file that fails reports itself through OpenDocumentFile.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            OpenDocumentFile(url.toLocalFile().toStdString(), false);
    }
    event->acceptProposedAction();
}

void CMainFrame::RegisterEffect(int id, EffectHandler handler) {
    // A second registration for the same id replaces the first.
    m_effects[id] = std::move(handler);
    RefreshCommands();
}

}  // namespace imager
