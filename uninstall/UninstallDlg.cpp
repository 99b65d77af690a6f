#include "uninstall/UninstallDlg.h"

#include "core/files/InstallManifest.h"
#include "core/files/LogFile.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/ProgramNames.h"
#include "platform/Strings.h"
#include "uninstall/UninstallSteps.h"

namespace uninst {

void AppendUninstallLog(const std::string& line) {
    AppendLogLineTo("qiv_log", "qivapp.log", "%s", line.c_str());
}

CUninstallDlg::CUninstallDlg(ProgramStarter starter) : m_starter(std::move(starter)) {
    if (!m_starter)
        m_starter = [](const std::vector<std::string>& argv) { return platform::RunProcess(argv); };
}

std::vector<std::string> CUninstallDlg::ZelAppCommand(const std::string& storedDir) {
    // The value comes from a store any program of the user can write: it only ever names a
    // program to start after the folder has shown itself to be our own installation.
    if (!IsTrustedProgramFolder(storedDir))
        return {};
    return {platform::WithTrailingSeparator(storedDir) + *platform::OwnFileName("zelapp.exe"),
            "uninstall"};
}

bool CUninstallDlg::OnInitDialog() {
    const std::vector<std::string> command =
        ZelAppCommand(ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "dir"));
    if (!command.empty() && m_starter(command))
        return true;
    // Its own sequence speaks the language file beside it ("uninstall.lang"), as ZELapp does.
    platform::StringTable::LoadLanguageFor(*platform::OwnFileName("Uninstall.exe"));
    RunUninstall(platform::ProgramFolder());
    return false;
}

bool CUninstallDlg::ReadOptionBlock() {
    return m_Account.LoadOptionBlock();
}

void CUninstallDlg::RunUninstall(const std::string& programFolder) {
    if (!AskUninstallNow())
        return;
    if (!IsInstallationFolder(programFolder)) {
        TellNotAnInstallation(programFolder);
        return;
    }
    ReadOptionBlock();
    const std::string root = m_Account.m_OptionBlock.root;
    if (CountProtectorFiles(root) > 0 && !m_Account.m_OptionBlock.userName.empty() &&
        !ConfirmWithoutDecryption(false))
        return;
    if (!ConfirmUninstall(RootFolderName(root)))
        return;
    LeaveRootShortcut(root);
    RemoveAndReport(programFolder, AppendUninstallLog);
}

}  // namespace uninst
