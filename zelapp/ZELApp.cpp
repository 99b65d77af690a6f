#include "zelapp/ZELApp.h"

#include "albumview/CoverTitle.h"

#include <QTimer>
#include <cerrno>

#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "core/files/MarkedFileJournal.h"
#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ReadOnlyTargets.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/ResString.h"
#include "core/files/RunFolderRemoval.h"
#include "core/files/SharedRegistryKey.h"
#include "core/files/SystemReason.h"
#include "core/ui/DisplayLoss.h"
#include "core/ui/ProcessingDialog.h"
#include "core/ui/ZelMessageBox.h"
#include "core/ui/ZelStrings.h"
#include "organizer/OrgView.h"
#include "platform/DesktopOpen.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "protector/EjpCommandLine.h"
#include "protector/ProtectorFolder.h"
#include "zelapp/AlbumViewFactory.h"
#include "zelapp/FileTypesAtStart.h"
#include "zelapp/MainFrame.h"
#include "zelapp/OrganizerLink.h"
#include "zelapp/OutputHandlers.h"
#include "zelapp/ProtectorStartScan.h"
#include "zelapp/SettingsStoreCheck.h"
#include "zelapp/StartupDecisions.h"

namespace zel {
namespace {

CZELApp* g_theApp = nullptr;

constexpr const char* kUpdatePage = "https://mnemora.example.org/update";
constexpr size_t kVersionTextLimit = 99;

void LogGuardFailure(const std::string& text) {
    AppendLogLine("%s", text.c_str());
}

// What is in the lock file's way, as the user reads it.
std::string UnusableLockReason(int error) {
    switch (error) {
        case 0: return UiString(62682, "there is no private runtime folder for it");
        case EISDIR: return UiString(62680, "a folder is in the lock file's place");
        case ELOOP: return UiString(62681, "a symbolic link is in the lock file's place");
        default: return SystemReasonText(error);
    }
}

}  // namespace

CZELApp* TheApp() {
    return g_theApp;
}

std::string MakeMusicPath(const std::string& name) {
    const CZELApp* app = TheApp();
    return (app ? app->m_szMusicDir : std::string()) + "/" + name;
}

CZELApp::CZELApp(ZelAppParts parts)
    : m_SkinArchive(platform::ProgramFolder()),
      m_GuardFiles(LogGuardFailure),
      m_Account(parts.settingsStore ? *parts.settingsStore : platform::Registry::User()),
      m_parts(std::move(parts)) {
    RegisterZelStrings();
    m_SkinArchive.SetEntryDresser(DressCoverEntry);
    if (!m_parts.progressWindow) m_parts.progressWindow = CreateProcessingWindow;
    g_theApp = this;
    CProcessingDlg::SetHourglassSource([this] { return ExtractSkinImage("bkimage\\time.gif"); });
    SetDisplayLossAct([this] { LockProtectorAtEnd(nullptr); });
}

CZELApp::~CZELApp() {
    m_pFileTypes.reset();
    m_pMainFrame.reset();
    if (g_theApp == this) {
        g_theApp = nullptr;
        CProcessingDlg::SetHourglassSource({});
        SetDisplayLossAct({});
    }
}

bool CZELApp::InitInstance(const std::vector<std::string>& arguments) {
    if (arguments == std::vector<std::string>{kDesktopIntegrationSwitch}) {
        WriteDesktopIntegrationOnly();
        return false;
    }
    StartupFacts facts;
    facts.commandLine = RawCommandLine(arguments);
    facts.ejpFile = EjpFileOnCommandLine(facts.commandLine);
    if (facts.ejpFile.empty()) {
        m_hMutex = std::make_unique<platform::InstanceLock>(kInstanceLockName);
        facts.instanceLockHeld = m_hMutex->Held();
        if (!facts.instanceLockHeld) {
            // Not another instance: no start could ever take the lock until the user clears
            // its place, so say so rather than end silently as a second instance.
            const std::string failure = m_hMutex->Failure(), path = m_hMutex->Path();
            const int error = m_hMutex->FailureError();
            m_hMutex.reset();
            if (!failure.empty()) {
                AppendLogLine("Can't take the instance lock [%s]: %s", path.c_str(), failure.c_str());
                ReportUnusableInstanceLock(path, UnusableLockReason(error));
                return false;
            }
        }
        // Before the first value is read or handed over: a locked store is waited for in
        // sight, and one that cannot be read ends the start before anything is written.
        else if (!SettingsStoreReadable())
            return false;
    }
    facts.langeid = ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "langeid");
    facts.languageFileExists =
        FileAttrKind(platform::ProgramFolder() + kProgramName + ".lang") == 0;
    const StartupPlan plan = DecideStartup(facts);

    if (plan.runEjpLogin) {
        RunEjpLogin(facts.ejpFile);
        return false;
    }
    if (plan.handOverCommandLine)
        WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "cmdline", facts.commandLine);
    if (plan.endAsSecondInstance)
        return false;
    if (plan.loadLanguage)
        m_bLanguageLoaded = platform::StringTable::LoadLanguageFor(kProgramName).has_value();
    RegisterTemplates();
    if (plan.uninstallRun) {
        m_bUninstall = 1;
        return false;
    }
    if (!InitEnvironment() || !OnFileNew())
        return false;
    RegisterShellExtension("/s", true);
    return true;
}

void CZELApp::RunEjpLogin(const std::string& ejpPath) {
    const std::string target = ejpPath.substr(0, ejpPath.size() - GetFileExtension(ejpPath).size());
    RunEjpLoginDialog(ejpPath, target);
}

void CZELApp::RegisterTemplates() {
    m_pOrgTemplate = [this](CMainFrame& frame) { return MakeOrganizerView(*this, frame); };
    m_pAlbumTemplate = MakeAlbumViewFactory(m_AlbumDocument, m_UnreadablePhotos);
}

void CZELApp::ReportUnusableInstanceLock(const std::string& path, const std::string& reason) {
    // The lock is taken before any window is made: the box has none to belong to.
    ZelMessageBox(nullptr,
                  FillPlaceholders(LoadResString(IDS_INSTANCE_LOCK_UNUSABLE), {path, reason}),
                  LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

bool CZELApp::SettingsStoreReadable() {
    platform::Registry& store =
        m_parts.settingsStore ? *m_parts.settingsStore : platform::Registry::User();
    const std::string failure = WaitForReadableStore(store, m_parts.settingsStoreWaitMs);
    if (!failure.empty())
        ReportUnreadableStore(store.StorePath(), failure);
    return failure.empty();
}

bool CZELApp::InitEnvironment() {
    // A store that turned unreadable since the first look is no first run either.
    if (!m_Account.LoadOptionBlock() && !m_Account.StoreFailure().empty()) {
        ReportUnreadableStore(m_Account.StorePath(), m_Account.StoreFailure());
        return false;
    }
    RemoveLeftRunFolders();  // runs that were killed leave their folders to the next start
    KeepMarkedFileJournal();
    // Without the skin the program still runs, undecorated. The start may have opened it.
    if (!m_parts.startSkinArchive || !m_parts.startSkinArchive(m_SkinArchive))
        OpenSkinArchive();
    m_DesktopFailures = InstallShortcutsAndAssociations();
    if (!CheckAlbumRoot())
        return false;
    ConsumeVersionFile();
    TellWorkingFoldersGone();
    BuildWorkingFolders(true);
    return true;
}

void CZELApp::ConsumeVersionFile() {
    const std::string path = platform::ProgramFolder() + "version.ini";
    if (FileAttrKind(path) != 0)
        return;
    std::string version = platform::GetPrivateProfileString("VERSION", "X9K", "", path);
    if (version.size() > kVersionTextLimit)
        version.resize(kVersionTextLimit);
    // The file is consumed only once its text is safely in the registry.
    if (version.empty() || !m_Account.WriteVersionText(version))
        return;
    ClearReadOnly(path);  // never through a link
    RemoveFileNormal(path);
}

bool CZELApp::OnFileNew() {
    m_pMainFrame = std::make_unique<CMainFrame>(m_pOrgTemplate, m_pAlbumTemplate);
    InstallOutputHandlers(*m_pMainFrame);
    m_pMainFrame->show();
    StartFileTypes();
    // Plain photos an interrupted session left in the Photo Protector are locked first thing,
    // once the window is there to own the question. The look walks the whole folder: it waits
    // until the cover is on the screen, as the organizer's own reading does, and runs beside it.
    const auto recover = [this] {
        QTimer::singleShot(0, m_pMainFrame.get(), [this] {
            RecoverProtectorAtStart(m_Account, m_szProtectorDir, m_pMainFrame.get());
        });
    };
    if (auto* organizer = dynamic_cast<COrgView*>(m_pMainFrame->m_pOrgView))
        organizer->WhenBuilt(recover);
    else
        recover();
    return true;
}

void CZELApp::LockProtectorAtEnd(QWidget* owner) {
    // The display can go while the exit's own lock runs: the folder is not walked twice at once.
    if (m_bLockingAtEnd.exchange(true))
        return;
    LockProtectorAtExit(m_Account, m_szProtectorDir, owner);
    m_bLockingAtEnd = false;
}

int CZELApp::ExitInstance(int exitCode) {
    m_pFileTypes.reset();  // a hung update is not waited for
    LockProtectorAtEnd(m_pMainFrame.get());
    m_pMainFrame.reset();
    CloseSkinArchive();
    if (m_hMutex) {
        RegisterShellExtension("/u /s", true);
        // The scratch folder is shared by every instance: only the one that ran the program
        // deletes it, and before another can start and fill it again.
        DeleteSkinTemp();
    }
    // The lock and the texts stay until the uninstall's dialogs are done: a ZELapp started
    // meanwhile must end as a second instance, not run while files are deciphered and deleted.
    if (m_bUninstall) {
        if (m_parts.uninstallSequence)
            m_parts.uninstallSequence();
        else
            RunUninstallSequence();
    }
    m_hMutex.reset();
    if (m_bLanguageLoaded) {
        platform::StringTable::DropLanguage();
        m_bLanguageLoaded = false;
    }
    return exitCode != 0 ? exitCode : m_nEndCode;
}

void CZELApp::OpenUpdatePage() {
    platform::OpenWithDesktop(kUpdatePage);
}

PackedDib CZELApp::LoadSkinDib(const std::string& name) {
    PackedDib dib;
    m_SkinArchive.ReadSkinDib(name, dib);
    return dib;
}

void CZELApp::SetFolderGuard(bool on) {
    m_GuardFiles.SetFolderGuard(on, {m_szOrganizerDir, m_szMusicDir, m_szProtectorDir});
}

void CZELApp::RenewFolderGuards() {
    if (m_GuardFiles.GuardCount() > 0)
        m_GuardFiles.Renew({m_szOrganizerDir, m_szMusicDir, m_szProtectorDir});
}

}  // namespace zel
