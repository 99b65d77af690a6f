#include "editor/app/QivImagerApp.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>

#include "core/files/MarkedFileJournal.h"
#include "core/files/RunFolderRemoval.h"
#include "editor/app/BarsPaintedUnseen.h"
#include "editor/app/EditorMessageBox.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/FolderPlaces.h"
#include "editor/app/ImageOpenDialog.h"
#include "editor/app/MainFrame.h"
#include "editor/app/SettledFrames.h"
#include "editor/document/HandOverTrust.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/PasterStore.h"
#include "editor/strings/ImagerStrings.h"
#include "platform/DesktopOpen.h"
#include "platform/FirstWindowSignal.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace {

// The absolute path a command line names: quotes taken off as the shell would have left them.
std::string CommandLinePath(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return {};
    std::string text = arguments.front();
    for (size_t i = 1; i < arguments.size(); ++i) text += " " + arguments[i];
    // A quoted command line loses its quotes; a name that merely holds a quote keeps it.
    if (!text.empty() && text.front() == '"') {
        text.erase(0, 1);
        const size_t quote = text.rfind('"');
        if (quote != std::string::npos)
            text.erase(quote);
    }
    if (text.empty())
        return {};
    if (text.front() != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (cwd) {
            text = std::string(cwd) + "/" + text;
            free(cwd);
        }
    }
    return text;
}

}  // namespace

CQivImagerApp::CQivImagerApp() = default;

CQivImagerApp::~CQivImagerApp() = default;

bool CQivImagerApp::InitInstance(const std::vector<std::string>& arguments) {
    RegisterImagerStrings();
    platform::StringTable::LoadLanguageFor("x9kimager");
    // A save killed anywhere leaves its marked file listed in its run's journal; the editor may
    // run without the main program, so its own start clears them.
    RemoveLeftJournals();
    KeepMarkedFileJournal();
    m_programFolder = platform::WithTrailingSeparator(platform::ProgramFolder());
    m_frame = std::make_unique<imager::CMainFrame>(*this);
    CPasterStore store;
    m_paster = store.Load(CPasterStore::PasterPath(m_programFolder));
    m_backPaster = store.Load(CPasterStore::BackPasterPath(m_programFolder));
    m_settings.LoadOrCreate(m_programFolder + EditorSettings::FileName());
    // Without a window manager "maximised" means nothing: the frame takes the screen itself.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_frame->setGeometry(screen->availableGeometry());
    // The picture is opened while the window paints its first frame: the frame is not to wait
    // for the kernel to map its surface.
    m_surfaceWarmUp = std::make_unique<CWindowSurfaceWarmUp>(*m_frame);
    SettleLayoutsBeforeEachFrame(*m_frame);
    PaintBarsOnceUnseen(*m_frame);
    m_frame->showMaximized();
    const std::string path = CommandLinePath(arguments);
    if (!path.empty()) {
        // The window a start is measured to is the one showing the picture, once it is painted.
        platform::HoldFirstWindowSignalFor(m_frame->windowHandle());
        if (!m_frame->OpenDocumentFile(path, IsTrustedHandOver(path, m_programFolder)))
            platform::FirstWindowWhole();  // no picture will come: the window is as whole as it gets
    }
    return true;
}

int CQivImagerApp::ExitInstance(int exitCode) {
    CPasterStore store;
    if (m_paster)
        store.Save(CPasterStore::PasterPath(m_programFolder), m_paster.get());
    if (m_backPaster)
        store.Save(CPasterStore::BackPasterPath(m_programFolder), m_backPaster.get());
    m_surfaceWarmUp.reset();
    m_frame.reset();
    return exitCode;
}

void CQivImagerApp::OnFileOpen() {
    std::string active;
    if (imager::CChildFrame* child = m_frame->ActiveChild())
        active = child->Document().Folder;
    imager::CImageOpenDialog dialog(imager::OpenDialogFolder(active, m_lastOpenedFolder, m_programFolder),
                                    m_frame.get());
    if (const std::optional<std::string> path = dialog.Choose())
        m_frame->OpenDocumentFile(*path, false);
}

void CQivImagerApp::NoteOpened(const std::string& folder) {
    // The program's own files (the organizer's cover page) leave the place as it was.
    if (!IsWithinFolder(folder, m_programFolder))
        m_lastOpenedFolder = folder;
}

bool CQivImagerApp::OnCloseAll() {
    const QList<imager::CChildFrame*> children = m_frame->Children();
    for (imager::CChildFrame* child : children) {
        if (!child->SaveModified())
            return false;
    }
    for (imager::CChildFrame* child : children) child->CloseDocument();
    return true;
}

void CQivImagerApp::OnAppAbout() {
    QMessageBox box(m_frame.get());
    box.setWindowTitle(ImagerLabel(IDS_ABOUT_CAPTION));
    box.setIconPixmap(m_frame->windowIcon().pixmap(32, 32));
    box.setText(ImagerLabel(IDS_ABOUT_TEXT));
    box.setStandardButtons(QMessageBox::Ok);
    imager::NameBoxButtons(box);
    box.exec();
}

void CQivImagerApp::OnHelpManual() {
    // Whether a viewer came up is not examined: there is nothing more the editor could do.
    platform::OpenWithDesktop(m_programFolder + "help/x9k_Help.html");
}
