#pragma once
// imager::CMainFrame: the editor's main window: the document windows in its middle, the menus,
// the top toolbar, the left toolbar of image operations, the colour bar and the status bar.
// Every command goes to the active document; the frame keeps the buttons' states current.

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/wintypes.h"

class CQivImagerApp;
class CQivImagerDoc;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QDockWidget;

namespace imager {

class CChildFrame;
class CColorBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CQivImagerApp& app);
    ~CMainFrame() override;

    // Opens the file as a new document window; false when the file gives no picture.
    bool OpenDocumentFile(const std::string& path, bool handOverAllowed);
    CChildFrame* ActiveChild() const;
    QList<CChildFrame*> Children() const;

    void ConnectView(CChildFrame& child);
    void DocumentClosed(CChildFrame* child);
    void SetStatusText(int pane, const std::string& text);
    void SetColorBarColor(COLORREF colour);
    void RefreshCommands();
    // Runs a command as its menu item or button would.
    void Dispatch(int id);
    QAction* Action(int id) const { return m_actions.value(id, nullptr); }
    QToolBar* TopBar() const { return m_topBar; }
    QToolBar* LeftBar() const { return m_leftBar; }
    CQivImagerApp& App() { return m_app; }

    // A later effect command: its handler runs with the active document's window.
    using EffectHandler = std::function<void(CChildFrame&)>;
    void RegisterEffect(int id, EffectHandler handler);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // MainFrameBars.cpp
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBar();
    void CreateColorBar();
    QAction* NewAction(int id, const QString& text, const QKeySequence& key = {});

    // MainFrameCommands.cpp
    bool DispatchDocumentCommand(int id, CChildFrame& child);
    void ClipboardCommand(int id, CChildFrame& child);
    void CopyBackground(CChildFrame& child);
    void AddPhoto(CChildFrame& child);
    void ShowUndoAllHint(CChildFrame& child);
    void UpdateReadout();
    // Whether the clipboard holds a picture, asked once after each change of the clipboard: on
    // X11 each question about another program's clipboard waits for the display server.
    bool ClipboardHasImage();

    CQivImagerApp& m_app;
    std::optional<bool> m_clipboardHasImage;
    QMdiArea* m_mdi;
    QMap<int, QAction*> m_actions;
    QMap<int, EffectHandler> m_effects;
    QList<QMenu*> m_documentMenus;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QToolBar* m_topBar = nullptr;
    QToolBar* m_leftBar = nullptr;
    QDockWidget* m_colorDock = nullptr;
    CColorBar* m_colorBar = nullptr;
    QLabel* m_panes[7] = {};
};

}  // namespace imager
