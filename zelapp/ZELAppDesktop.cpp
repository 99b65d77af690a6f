// CZELApp's place on the desktop: the launchers, file types, icons and the `dir` value at each
// start (the file types behind the shown window) and at the install's own run, and the
// file-manager actions while it runs. Only an installed ZELapp (its folder holds
// the install manifest) does this: a development run leaves the user's desktop alone.
#include <dlfcn.h>

#include <cstdio>

#include "core/files/DesktopIntegration.h"
#include "core/files/FileUtils.h"
#include "core/files/InstallManifest.h"
#include "core/files/LogFile.h"
#include "core/files/PathUtils.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/ResString.h"
#include "core/files/SharedRegistryKey.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "platform/ProgramNames.h"
#include "platform/Strings.h"
#include "uninstall/UninstallStrings.h"
#include "zelapp/FileTypesAtStart.h"
#include "zelapp/MainFrame.h"
#include "zelapp/StartupDecisions.h"
#include "zelapp/ZELApp.h"

namespace zel {
namespace {

// "Mnemora\Uninstall Mnemora.lnk" -> "Uninstall Mnemora".
std::string LauncherName(uint32_t linkNameId) {
    std::string name = GetFileName(LoadResString(linkNameId));
    const size_t backslash = name.find_last_of('\\');
    if (backslash != std::string::npos)
        name.erase(0, backslash + 1);
    const std::string extension = GetFileExtension(name);
    return name.substr(0, name.size() - extension.size());
}

}  // namespace

std::vector<std::string> CZELApp::InstallShortcutsAndAssociations() {
    const std::string folder = platform::ProgramFolder();
    m_bInstalledStart = !folder.empty() && IsInstallationFolder(folder);
    if (!m_bInstalledStart)
        return {};
    uninst::RegisterUninstallStrings();
    LauncherNames names;
    names.desktop = names.start = LoadResString(128);
    names.uninstall = LauncherName(uninst::IDS_UNINSTALL_SHORTCUT);
    names.imageEditor = UiString(62760, "Mnemora Image Editor");
    std::vector<std::string> told = WriteDesktopEntries(folder, names);
    WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "dir", folder);
    return told;
}

void CZELApp::StartFileTypes() {
    if (!m_bInstalledStart)
        return;
    m_pFileTypes = std::make_unique<CFileTypesAtStart>();
    m_pFileTypes->Start([this](const std::string& typesUnknown) {
        std::vector<std::string> failures = std::move(m_DesktopFailures);
        if (!typesUnknown.empty())
            failures.push_back(typesUnknown);
        TellDesktopFailures(failures, m_pMainFrame.get());
    });
}

void CZELApp::WriteDesktopIntegrationOnly() {
    // In the language the next start speaks, as that start would write it.
    const bool languageFile = FileAttrKind(platform::ProgramFolder() + kProgramName + ".lang") == 0;
    if (languageFile && LanguageChosen(ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "langeid")))
        m_bLanguageLoaded = platform::StringTable::LoadLanguageFor(kProgramName).has_value();
    // install.sh shows what is said here and tells the install unfinished.
    std::vector<std::string> failures = InstallShortcutsAndAssociations();
    if (m_bInstalledStart)
        if (const std::string typesUnknown = KeepSuiteMimeTypes(); !typesUnknown.empty())
            failures.push_back(typesUnknown);
    for (const std::string& failure : failures) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        m_nEndCode = 1;
    }
}

void CZELApp::TellDesktopFailures(const std::vector<std::string>& failures, QWidget* owner) {
    if (failures.empty())
        return;
    std::string text;
    for (const std::string& failure : failures) text += (text.empty() ? "" : "\n\n") + failure;
    ZelMessageBox(owner, text, LoadResString(57810), MB_OK | MB_ICONWARNING);
}

bool CZELApp::RegisterShellExtension(const std::string& switches, bool withKeys) {
    const std::string folder = platform::ProgramFolder();
    if (folder.empty() || !IsInstallationFolder(folder))
        return false;
    if (withKeys) {
        WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "mnu1", LoadResString(57909));
        WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "mnu2", LoadResString(57910));
        WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "mnu3", LoadResString(57911));
    }
    // Loaded by its absolute path in our own folder, never searched for.
    const std::string library = folder + *platform::OwnFileName("ZELCtrl.dll");
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        AppendLogLine("Can't load [%s]", library.c_str());
        return false;
    }
    const bool unregister = switches.find("/u") != std::string::npos;
    using Entry = long (*)();
    auto entry = reinterpret_cast<Entry>(
        dlsym(handle, unregister ? "DllUnregisterServer" : "DllRegisterServer"));
    const bool done = entry && entry() == 0;
    dlclose(handle);
    return done;
}

}  // namespace zel
