// ZELapp's uninstall run ("zelapp uninstall"): after the normal exit steps, while the instance
// lock and the texts are still held, it asks, lets the Photo Protector's user decipher the
// folder for good, leaves a desktop link to the Folder-Album and removes the installation.
// Nothing is deleted unless the program folder is an installation, and nothing at all when a
// single enciphered photo could not come back.
#include <unistd.h>

#include "core/files/FolderTree.h"
#include "core/files/InstallManifest.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/ResString.h"
#include "core/files/SharedRegistryKey.h"
#include "core/files/TextHelpers.h"
#include "core/ui/UiText.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "protector/ProtectorRelease.h"
#include "protector/ProtectorStrings.h"
#include "uninstall/SecureDeleteConfirmDlg.h"
#include "uninstall/UninstallSteps.h"
#include "uninstall/UninstallStrings.h"
#include "zelapp/UninstallLoginDlg.h"
#include "zelapp/ZELApp.h"

namespace zel {
namespace {

void LogRemoval(const std::string& line) { AppendLogLine("%s", line.c_str()); }

std::string Listed(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += path + "\n";
    return text;
}

}  // namespace

int CZELApp::RunUninstallLogin() {
    if (m_parts.uninstallLogin)
        return m_parts.uninstallLogin(m_Account);
    return CUninstallLoginDlg(m_Account).DoModal();  // no frame in an uninstall run
}

bool CZELApp::DecipherProtectorForUninstall() {
    uint64_t bytes = 0;
    const int files = CountFilesInFolder(m_szProtectorDir, bytes);
    // An uninstall run of ZELapp opens no frame: the progress stands alone.
    std::unique_ptr<QObject> window =
        m_parts.progressWindow(nullptr, LoadResString(uninst::IDS_UNINSTALL_TITLE),
                               LoadResString(uninst::IDS_DECRYPTING), files + 4, 0);
    const ProtectorRelease release = ReleaseProtectorFolder(m_Account, m_szProtectorDir, window.get());
    window.reset();
    if (release.Complete())
        return true;
    if (release.noRoom) {
        uninst::Warn(FillPlaceholders(UiString(62518, LoadResString(uninst::IDS_DRIVE_SPACE_OF) + " %s " +
                                                     LoadResString(uninst::IDS_IS_NOT_ENOUGH)),
                                      {m_szProtectorDir}) +
                     "\n\n" + LoadResString(uninst::IDS_NOTHING_UNINSTALLED));
    } else {
        uninst::Warn(FillPlaceholders(LoadResString(uninst::IDS_CANNOT_DECRYPT),
                                      {Listed(release.failed)}));
    }
    return false;
}

void CZELApp::RunUninstallSequence() {
    uninst::RegisterUninstallStrings();
    RegisterProtectorStrings();
    DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, "cmdline");
    if (!uninst::AskUninstallNow())
        return;
    const std::string programFolder = platform::ProgramFolder();
    if (!IsInstallationFolder(programFolder)) {
        uninst::TellNotAnInstallation(programFolder);
        return;
    }
    m_Account.LoadOptionBlock();
    const std::string root = AlbumRoot();
    BuildWorkingFolders(false);

    bool decipher = false;
    if (uninst::CountProtectorFiles(root) > 0 && !m_Account.m_OptionBlock.userName.empty()) {
        switch (RunUninstallLogin()) {
            case CUninstallLoginDlg::LoggedIn: {
                uninst::ConfirmTexts texts;
                texts.text = LoadResString(uninst::IDS_WILL_DECRYPT);
                texts.secondText = LoadResString(uninst::IDS_STILL_UNINSTALL);
                texts.actionButton = LoadResString(uninst::IDS_OK_BUTTON);
                if (!uninst::RunConfirmation(uninst::CSecureDeleteConfirmDlg::IDD, texts))
                    return;
                decipher = true;
                break;
            }
            case CUninstallLoginDlg::Forgotten:
                if (!uninst::ConfirmWithoutDecryption(true))
                    return;
                break;
            default:
                return;
        }
    }
    if (!uninst::ConfirmUninstall(uninst::RootFolderName(root)))
        return;
    if (ContainsNoCase(root, "Folder-Album")) {
        if (decipher && !DecipherProtectorForUninstall())
            return;
        uninst::LeaveRootShortcut(root);
    }
    // The lock file goes with the installation, still held: a start meanwhile ends as a second one.
    if (uninst::RemoveAndReport(programFolder, LogRemoval).installation && m_hMutex)
        unlink(m_hMutex->Path().c_str());
}

}  // namespace zel
