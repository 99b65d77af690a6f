#pragma once
// CZELApp: ZELapp's application object. One per process; it runs the start-up (single
// instance, hand-over of the command line, language, Folder-Album root, working folders, main
// window) and the shut-down, and owns the state every window of the program reaches through
// it: the account record with the Folder-Album root, the working-folder paths, the open skin
// archive, the folder guards and the single-instance lock.
//
// It makes the sections' views for the main frame itself: the album view over the album
// document it owns, and the organizer pane.

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "albumview/BookFrameSkin.h"
#include "albumview/ZELDoc.h"
#include "core/account/AccountRecord.h"
#include "core/files/FolderGuard.h"
#include "core/files/MessageSink.h"
#include "core/formats/SkinArchive.h"
#include "core/image/PackedDib.h"
#include "platform/InstanceLock.h"

class QWidget;

namespace zel {

class CMainFrame;
class CFileTypesAtStart;

// Makes the view a section of the main frame shows; the frame owns it.
using ViewFactory = std::function<QWidget*(CMainFrame& frame)>;

// The Folder-Album drive dialog: answers the chosen root, or empty after Cancel.
using DriveDialogRunner = std::function<std::string(bool firstRun, const std::string& storedRoot)>;

// A modeless progress window for a job run on the UI thread: UM_PROGRESS_STEP goes to the
// returned object; destroying it closes the window.
using ProgressWindowFactory =
    std::function<std::unique_ptr<QObject>(QWidget* parent, const std::string& caption,
                                           const std::string& text, int maximum, int position)>;

// Stand-ins the tests give for what would otherwise need a user: the drive dialog, the progress
// window and the uninstall sequence. A part left empty takes the program's own.
struct ZelAppParts {
    DriveDialogRunner driveDialog;         // default: the program's drive dialogs
    ProgressWindowFactory progressWindow;  // default: the "Processing!" dialog
    std::function<void()> uninstallSequence;  // default: the program's uninstall sequence
    // The uninstall's Photo Protector login; answers a CUninstallLoginDlg outcome.
    std::function<int(AccountRecord& account)> uninstallLogin;
    // The settings store the account record is read from and written to (default: the user's),
    // and how long a start waits while another program holds it locked.
    platform::Registry* settingsStore = nullptr;
    int settingsStoreWaitMs = 20000;
    // The frame's skin for a window of the given width, composed since the start (an empty
    // future when there is none for that width: the window composes its own).
    std::function<std::future<FrameSkin>(int width)> startFrameSkin;
    // Hands the skin archive the start has opened already to the program's own (false: none).
    std::function<bool(CSkinArchive& into)> startSkinArchive;
};

class CZELApp {
public:
    static constexpr const char* kInstanceLockName = "Orvandel Photo Organizer";
    static constexpr const char* kProgramName = "zelapp";

    explicit CZELApp(ZelAppParts parts = {});
    ~CZELApp();
    CZELApp(const CZELApp&) = delete;
    CZELApp& operator=(const CZELApp&) = delete;

    // True to run the event loop; false ends the process (ExitInstance still runs).
    bool InitInstance(const std::vector<std::string>& arguments);
    // Answers the exit code.
    int ExitInstance(int exitCode = 0);
    bool InitEnvironment();

    // A new organizer document: the main frame with the organizer view, shown.
    bool OnFileNew();
    void OpenUpdatePage();

    // Launchers, icons and `dir` (an installed program only); answers what the user is told of
    // what failed, a sentence each. A start tells it in a box, with the file types' outcome once
    // the window shows (StartFileTypes).
    std::vector<std::string> InstallShortcutsAndAssociations();
    // "--desktop-integration": the install's run, which writes what a start writes and ends,
    // telling a failure on its standard error and in its exit code.
    static constexpr const char* kDesktopIntegrationSwitch = "--desktop-integration";
    void WriteDesktopIntegrationOnly();
    // The file-manager actions: "/s" registers, "/u /s" unregisters; `withKeys` writes the menu
    // texts first.
    bool RegisterShellExtension(const std::string& switches, bool withKeys);

    // The uninstall run's sequence, at exit.
    void RunUninstallSequence();

    // The Folder-Album root, a field of the account record, and its set-up.
    const std::string& AlbumRoot() const { return m_Account.m_OptionBlock.root; }
    bool CheckAlbumRoot();
    bool SetupAlbumRoot(bool firstRun);
    static bool UnpackArchive(const std::string& zipPath, const std::string& folder);
    // Unpacks the sample albums into `folder` and answers the folders the unpacking made there.
    static std::vector<std::string> UnpackSamples(const std::string& zipPath,
                                                  const std::string& folder);

    // Skin archive.
    bool OpenSkinArchive() { return m_SkinArchive.OpenSkinArchive(); }
    void CloseSkinArchive() { m_SkinArchive.CloseSkinArchive(); }
    std::string ExtractSkinImage(const std::string& name) {
        return m_SkinArchive.ExtractSkinImage(name);
    }
    // The entry read as a BMP straight from the archive, with no copy on disk.
    PackedDib LoadSkinDib(const std::string& name);
    bool DeleteSkinTemp() { return m_SkinArchive.DeleteSkinTemp(); }

    // Folder guards on the three working folders.
    void SetFolderGuard(bool on);
    // While they are on: a working folder found without its guard file is guarded again.
    void RenewFolderGuards();

    // The Photo Protector never stays open past the program's end, however it ends: the exit,
    // a signal, or the display gone (then with no window to show, `owner` null).
    void LockProtectorAtEnd(QWidget* owner);

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    const ZelAppParts& Parts() const { return m_parts; }

    ViewFactory m_pOrgTemplate;
    ViewFactory m_pAlbumTemplate;
    std::unique_ptr<platform::InstanceLock> m_hMutex;  // null or not held: a second instance
    bool m_bLanguageLoaded = false;
    int m_bUninstall = 0;
    int m_nEndCode = 0;  // the exit code of a run that ends without the event loop
    CSkinArchive m_SkinArchive;
    CFolderGuard m_GuardFiles;
    AccountRecord m_Account;  // holds the OptionBlock, the password and the login state
    std::string m_szOrganizerDir;
    std::string m_szProtectorDir;
    std::string m_szMusicDir;
    int m_bFirstRun = 0;
    // The folders the first run's unpacking of the samples made in the Photo Organizer folder.
    std::vector<std::string> m_SampleFolders;

private:
    void RunEjpLogin(const std::string& ejpPath);
    void RemoveCreatedFolders(const std::string& path);
    void RegisterTemplates();
    void BuildWorkingFolders(bool create);
    void TellWorkingFoldersGone();
    void ConsumeVersionFile();
    bool MoveAlbumTree(const std::string& oldRoot, const std::string& newRoot);
    std::string RunDriveDialog(bool firstRun);
    int RunUninstallLogin();
    bool DecipherProtectorForUninstall();
    bool SettingsStoreReadable();
    static void ReportUnusableInstanceLock(const std::string& path, const std::string& reason);
    // An installed start sees to the file types behind its shown window and tells, in a box of
    // the window, what failed of its place on the desktop once they are seen to.
    void StartFileTypes();
    static void TellDesktopFailures(const std::vector<std::string>& failures, QWidget* owner);

    ZelAppParts m_parts;
    // The album and the sink of unreadable photos outlive the main frame and its views.
    CZELDoc m_AlbumDocument;
    CSilentSink m_UnreadablePhotos;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::atomic<bool> m_bLockingAtEnd{false};
    bool m_bInstalledStart = false;  // the program folder is an installation's
    std::vector<std::string> m_DesktopFailures;  // told with the file types' outcome
    std::unique_ptr<CFileTypesAtStart> m_pFileTypes;  // gone before the main frame
};

// A tree of `treeBytes` fits only into more free bytes than that, never into just as many.
bool DriveHasRoomFor(uint64_t freeBytes, uint64_t treeBytes);

// The one application object of the process (null before it is made and after it is gone).
CZELApp* TheApp();

// The working record's music and the like are relative to the Background Music folder.
std::string MakeMusicPath(const std::string& name);

}  // namespace zel
