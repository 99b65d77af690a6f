#pragma once
// CChildFrame: one document's window inside the main frame: it owns the document and its view
// and answers the document's requests of the windows (repaints, status texts, messages).

#include <QMdiSubWindow>
#include <memory>

#include "editor/document/DocumentViews.h"

class CQivImagerDoc;

namespace imager {

class CMainFrame;
class CQivImagerView;

class CChildFrame : public QMdiSubWindow, public IDocumentViews {
    Q_OBJECT
public:
    CChildFrame(CMainFrame& frame, std::unique_ptr<CQivImagerDoc> doc);
    ~CChildFrame() override;

    CQivImagerDoc& Document() { return *m_doc; }
    CQivImagerView& View() { return *m_view; }
    // Asks about unsaved changes: false when the user cancels (the document stays open).
    bool SaveModified();
    // Closes without asking (after SaveModified, or when the program ends).
    void CloseDocument();

    // IDocumentViews
    void UpdateAllViews(int hint) override;
    void RepaintFirstView() override;
    void SetStatusText(int pane, const std::string& text) override;
    void SetColorBarColor(COLORREF colour) override;
    void StartUndoAllHintTimer() override;
    void TitleChanged(const std::string& title) override;
    void BeginWaitCursor() override;
    void RunWaitedJob(const std::function<void()>& work) override;
    IRowsWatcher* OpeningRowsWatcher() override;
    void EndWaitCursor() override;
    std::optional<std::string> AskSaveAsPath(const std::string& defaultExtension,
                                             const std::string& filter,
                                             const std::string& currentPath) override;
    bool AskYesNo(const std::string& question) override;
    IMessageSink* Notices() override;
    void CloseViews() override;
    void ShowInformation(const std::string& text) override;
    POINT ScrollPosition() override;
    SIZE ClientSize() override;
    void StartOutlineTimers() override;
    void StopOutlineTimer() override;
    void InvalidateSelectionOutline() override;
    void EraseRubberBand() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CMainFrame& m_frame;
    std::unique_ptr<CQivImagerDoc> m_doc;
    CQivImagerView* m_view;
    std::unique_ptr<IMessageSink> m_notices;
    bool m_closing = false;
};

}  // namespace imager
