#include "editor/app/ChildFrame.h"

#include <sys/stat.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>

#include "core/ui/InputHold.h"
#include "core/ui/WorkerRun.h"
#include "editor/app/EditorMessageBox.h"
#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "editor/app/ImageOpenDialog.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/app/MainFrame.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"
#include "platform/ShownPaths.h"

namespace imager {

namespace {

// "Access to <path> was denied." in a box of its own.
class SaveNotices : public IMessageSink {
public:
    explicit SaveNotices(QWidget* owner) : m_owner(owner) {}
    void Report(const std::string& text) override {
        ShowMessageBox(m_owner, QMessageBox::Warning, QString::fromStdString(ImagerString(IDS_MAIN_TITLE)),
                       QString::fromStdString(text));
    }

private:
    QWidget* m_owner;
};

}  // namespace

CChildFrame::CChildFrame(CMainFrame& frame, std::unique_ptr<CQivImagerDoc> doc)
    : m_frame(frame), m_doc(std::move(doc)), m_notices(std::make_unique<SaveNotices>(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_view = new CQivImagerView(*m_doc, this);
    setWidget(m_view);
    m_doc->SetViews(this);
    frame.ConnectView(*this);
}

CChildFrame::~CChildFrame() {
    m_doc->SetViews(nullptr);
}

bool CChildFrame::SaveModified() {
    if (!m_doc->IsModified())
        return true;
    const auto answer = ShowMessageBox(
        this, QMessageBox::Question, QString::fromStdString(ImagerString(IDS_MAIN_TITLE)),
        QString::fromStdString(FillPlaceholders(ImagerString(IDS_SAVE_CHANGES), {m_doc->GetTitle()})),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        const std::string path = m_doc->GetPathName();
        if (!m_doc->DoSave(&path) && m_doc->IsModified())
            return false;  // not written: the edits stay open rather than being lost
    }
    return true;
}

void CChildFrame::CloseDocument() {
    if (m_closing)
        return;
    m_closing = true;
    m_doc->OnCloseDocument();
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // A job works on the document meanwhile: the close would free it under the job.
    if (CInputHold::IsOn()) {
        event->ignore();
        CInputHold::CloseAfterwards(this);
        return;
    }
    if (!m_closing) {
        if (!SaveModified()) {
            event->ignore();
            return;
        }
        m_closing = true;
        m_doc->OnCloseDocument();
    }
    QMdiSubWindow::closeEvent(event);
    m_frame.DocumentClosed(this);
}

void CChildFrame::UpdateAllViews(int hint) {
    m_view->OnUpdate(hint);
}

void CChildFrame::RepaintFirstView() {
    m_view->PixelsChanged();
    m_frame.RefreshCommands();
}

void CChildFrame::SetStatusText(int pane, const std::string& text) {
    m_frame.SetStatusText(pane, text);
}

void CChildFrame::SetColorBarColor(COLORREF colour) {
    m_frame.SetColorBarColor(colour);
}

void CChildFrame::StartUndoAllHintTimer() {
    m_view->StartUndoAllHintTimer();
}

void CChildFrame::TitleChanged(const std::string& title) {
    setWindowTitle(QString::fromStdString(title) + "[*]");
}

void CChildFrame::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CChildFrame::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void CChildFrame::RunWaitedJob(const std::function<void()>& work) {
    // Clicks and keys meanwhile would act on a document still being filled.
    CInputHold hold;
    WaitCursor wait(*this);
    RunOnWorker(work);
}

IRowsWatcher* CChildFrame::OpeningRowsWatcher() {
    return &m_view->StartOpeningLevel();
}

std::optional<std::string> CChildFrame::AskSaveAsPath(const std::string& defaultExtension,
                                                      const std::string& filter,
                                                      const std::string& currentPath) {
    QFileDialog dialog(this, QString::fromStdString(ImagerString(IDS_SAVE_AS_TITLE)),
                       QString::fromStdString(currentPath));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(NameFiltersOf(filter));
    // The filters change the name's extension to their type: a name offered again after a
    // refusal is shown as the user typed it.
    if (!currentPath.empty())
        dialog.selectFile(QFileInfo(QString::fromStdString(currentPath)).fileName());
    // A name typed without an extension gets the one of the type shown in the filter box.
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        const QString pattern = chosen.section('(', 1).section(' ', 0, 0);
        if (pattern.startsWith("*."))
            dialog.setDefaultSuffix(pattern.mid(2).remove(')'));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString shown = dialog.selectedFiles().front();
    // A name that is no valid UTF-8 is saved under its own bytes, not the stand-in the dialog shows.
    const std::string typed = platform::PathOfShownText(shown, currentPath);
    // A dot inside the name is no extension to the document, which adds one, and a name shown
    // with a stand-in is another file to the dialog: it could not ask about replacing that file.
    // A type the editor does not write: the document says so.
    const std::optional<std::string> written =
        CQivImagerDoc::SaveAsPath(typed, dialog.defaultSuffix().toStdString());
    if (!written)
        return typed;
    const std::string& target = *written;
    struct stat status {};
    if (target != shown.toStdString() && ::stat(target.c_str(), &status) == 0) {
        const auto answer = ShowMessageBox(
            this, QMessageBox::Question, dialog.windowTitle(),
            QString::fromStdString(FillPlaceholders(ImagerString(IDS_REPLACE_QUESTION), {target})),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return std::nullopt;
    }
    return target;
}

bool CChildFrame::AskYesNo(const std::string& question) {
    return ShowMessageBox(this, QMessageBox::Question, QString::fromStdString(ImagerString(IDS_MAIN_TITLE)),
                          QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No) == QMessageBox::Yes;
}

IMessageSink* CChildFrame::Notices() {
    return m_notices.get();
}

void CChildFrame::CloseViews() {
    m_view->StopOutlineTimer();
}

void CChildFrame::ShowInformation(const std::string& text) {
    ShowMessageBox(m_view, QMessageBox::Information, QString::fromStdString(ImagerString(IDS_INFORMATION)),
                   QString::fromStdString(text));
}

POINT CChildFrame::ScrollPosition() {
    return m_view->ScrollPosition();
}

SIZE CChildFrame::ClientSize() {
    return m_view->ClientSize();
}

void CChildFrame::StartOutlineTimers() {
    m_view->StartOutlineTimers();
}

void CChildFrame::StopOutlineTimer() {
    m_view->StopOutlineTimer();
}

void CChildFrame::InvalidateSelectionOutline() {
    m_view->InvalidateSelectionOutline();
}

void CChildFrame::EraseRubberBand() {
    m_view->EraseRubberBand();
}

}  // namespace imager
