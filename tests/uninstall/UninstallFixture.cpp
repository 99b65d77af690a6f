/*
 * Builds throwaway program folders and launchers for the uninstall tests. A program folder holds
 * an executable zelapp, a skin, settings, an icon and a scratch folder. With the manifest, only
 * four of these are listed, so album_set.dat and qivbktmp stand for what the programs made.
 * WriteLauncher writes a desktop entry that starts the given program.
 */
#include "tests/uninstall/UninstallFixture.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/files/InstallManifest.h"
#include "platform/DesktopEntries.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"

namespace uninsttest {

std::string MakeProgramFolder(bool withManifest) {
    // The trailing slash lets callers append file names directly.
    const std::string folder = testenv::MakeTempFolder("program") + "/mnemora/";
    using testenv::WriteFile;
    WriteFile(folder + "zelapp", "#!/bin/sh\n");
    // Mode 0755 is needed because a zelapp that is not executable makes the folder untrusted.
    chmod((folder + "zelapp").c_str(), 0755);
    WriteFile(folder + "bkimage2.dat", "skin");
    WriteFile(folder + "zl_para.ini", "[btnzel]\n");
    WriteFile(folder + "icons/hicolor/48x48/apps/mnemora.png", "png");
    WriteFile(folder + "album_set.dat", "settings");
    WriteFile(folder + "qivbktmp/skin.bmp", "scratch");
    if (withManifest)
        WriteFile(folder + kInstallManifestName,
                  "zelapp\nbkimage2.dat\nzl_para.ini\nicons/hicolor/48x48/apps/mnemora.png\n");
    return folder;
}

void WriteLauncher(const std::string& fileName, const std::string& program) {
    platform::DesktopEntry entry;
    entry.name = fileName;
    // Removal tests tell launchers apart by this program path: one pointing into the folder goes,
    // and any other stays.
    entry.command = {program, "login"};
    std::filesystem::create_directories(platform::ApplicationsMenuFolder());
    platform::WriteDesktopEntry(platform::ApplicationsMenuFolder() + "/" + fileName, entry);
}

}  // namespace uninsttest
