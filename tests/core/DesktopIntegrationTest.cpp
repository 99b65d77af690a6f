#include "core/files/DesktopIntegration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Paths.h"
#include "platform/UserDataFolders.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

std::string Menu(const char* name) { return platform::ApplicationsMenuFolder() + "/" + name; }

}  // namespace

TEST(DesktopIntegration, WritesLaunchersTypesAndIconsAndRemovesOnlyItsOwn) {
    const std::string folder = testenv::MakeTempFolder("program") + "/mnemora/";
    WriteFile(folder + "icons/hicolor/48x48/apps/mnemora.png", "icon");
    const std::string mimeApps = platform::ConfigHomeFolder() + "/mimeapps.list";
    WriteFile(mimeApps, "[Default Applications]\ntext/plain=gedit.desktop\n");
    WriteFile(Menu("gimp.desktop"), "[Desktop Entry]\nType=Application\nExec=gimp %f\n");

    WriteDesktopIntegration(folder, LauncherNames{});
    const std::string start = ReadFile(Menu(kStartLauncherFile));
    EXPECT_NE(start.find("Exec=" + folder + "zelapp login"), std::string::npos) << start;
    EXPECT_NE(start.find("Categories=Graphics;Photography;"), std::string::npos);
    EXPECT_EQ(LauncherProgram(platform::DesktopFolder() + "/Mnemora.desktop"), folder + "zelapp");
    EXPECT_EQ(LauncherProgram(Menu(kUninstallLauncherFile)), folder + "uninstall");
    const std::string opener = ReadFile(Menu(kX9kOpenerFile));
    EXPECT_NE(opener.find("Exec=" + folder + "x9kimager %f"), std::string::npos) << opener;
    EXPECT_NE(opener.find("MimeType=image/x-x9k;"), std::string::npos);
    EXPECT_NE(opener.find("NoDisplay=true"), std::string::npos);
    const std::string defaults = ReadFile(mimeApps);
    EXPECT_NE(defaults.find("application/x-ejp=mnemora-ejp-opener.desktop"), std::string::npos);
    EXPECT_NE(defaults.find("text/plain=gedit.desktop"), std::string::npos);
    EXPECT_EQ(ReadFile(MimePackagePath()), MimePackageText());
    EXPECT_EQ(ReadFile(platform::DataHomeFolder() + "/icons/hicolor/48x48/apps/mnemora.png"),
              "icon");

    // The database is rebuilt only when the package changed.
    const std::string built = platform::DataHomeFolder() + "/mime/image/x-x9k.xml";
    if (fs::exists(built)) {
        fs::remove(built);
        WriteDesktopIntegration(folder, LauncherNames{});
        EXPECT_FALSE(fs::exists(built));
    }

    EXPECT_TRUE(RemoveDesktopIntegration(folder).empty());
    for (const std::string& gone :
         {Menu(kStartLauncherFile), Menu(kUninstallLauncherFile), Menu(kEjpOpenerFile),
          Menu(kX9kOpenerFile), platform::DesktopFolder() + "/Mnemora.desktop", MimePackagePath(),
          platform::DataHomeFolder() + "/icons/hicolor/48x48/apps/mnemora.png"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(fs::exists(Menu("gimp.desktop")));
    EXPECT_EQ(ReadFile(mimeApps), "[Default Applications]\ntext/plain=gedit.desktop\n");
}

TEST(DesktopIntegration, PathIsInsideOnlyBelowTheFolder) {
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {{"/p/mnemora/zelapp", true},    {"/p/mnemora/sub/x", true},
                 {"/p/mnemora", false},          {"/p/mnemora/", false},
                 {"/p/mnemora2/zelapp", false},  {"/p/mnemora/../etc/x", false},
                 {"/p/mnemora/..", false},       {"", false}};
    for (const Case& c : cases) EXPECT_EQ(PathIsInside(c.path, "/p/mnemora"), c.inside) << c.path;
}
