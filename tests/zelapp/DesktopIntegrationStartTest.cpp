// The installed start's place on the desktop: only a program folder with the install manifest
// writes launchers, `dir` and the menu texts; the file-manager actions are registered while
// ZELapp runs and removed at its exit, with the texts of the chosen language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/files/DesktopIntegration.h"
#include "core/files/FileManagerActions.h"
#include "core/files/InstallManifest.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/UserDataFolders.h"
#include "tests/common/TestEnvironment.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

std::string SharedValue(const char* name) {
    return ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, name);
}

// A start of the program in `program` whose drive dialog answers a fresh root.
struct InstalledStart {
    ZelAppParts parts;
    InstalledStart() {
        parts.driveDialog = [](bool, const std::string&) {
            const std::string root = zeltest::MakeHomeFolder("desk") + "/Folder-Album";
            fs::create_directories(root);
            return root;
        };
    }
};

bool AnyExists(const std::vector<std::string>& files) {
    for (const std::string& file : files)
        if (fs::exists(file)) return true;
    return false;
}

bool AllExist(const std::vector<std::string>& files) {
    for (const std::string& file : files)
        if (!fs::exists(file)) return false;
    return !files.empty();
}

class DesktopIntegrationStart : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
        RemoveFileManagerActions();
        fs::remove(platform::ApplicationsMenuFolder() + "/" + kStartLauncherFile);
        program_ = zeltest::MakeProgramFolder({}, {});
        fs::copy_file(ZELCTRL_LIBRARY, program_ + "libzelctrl.so");
    }
    std::string launcher_ = platform::ApplicationsMenuFolder() + "/" + kStartLauncherFile;
    std::string program_;
};

TEST_F(DesktopIntegrationStart, ADevelopmentRunLeavesTheDesktopAlone) {
    InstalledStart start;
    CZELApp app(start.parts);
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_FALSE(fs::exists(launcher_));
    EXPECT_EQ(SharedValue("dir"), "");
    EXPECT_EQ(SharedValue("mnu1"), "");
    EXPECT_FALSE(AnyExists(FileManagerActionFiles(
        {"Copy to Photo Organizer", "Copy to Photo Protector", "Copy to Background Music"})));
    app.ExitInstance();
}

TEST_F(DesktopIntegrationStart, AnInstalledStartRegistersWhileItRunsInItsLanguage) {
    testenv::WriteFile(program_ + kInstallManifestName, "libzelctrl.so\nzelapp.lang\n");
    testenv::WriteFile(program_ + "zelapp.lang",
                       "57909\tIn den Foto-Organizer\n57910\tIn den Foto-Schutz\n"
                       "57911\tIn die Hintergrundmusik\n");
    WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "langeid", "2");
    const std::vector<std::string> actions = FileManagerActionFiles(
        {"In den Foto-Organizer", "In den Foto-Schutz", "In die Hintergrundmusik"});

    InstalledStart start;
    CZELApp app(start.parts);
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(SharedValue("dir"), program_);
    EXPECT_NE(testenv::ReadFile(launcher_).find(program_ + "zelapp"), std::string::npos);
    EXPECT_EQ(SharedValue("mnu1"), "In den Foto-Organizer");
    EXPECT_EQ(SharedValue("mnu3"), "In die Hintergrundmusik");
    EXPECT_TRUE(AllExist(actions)) << "registered at start";
    app.ExitInstance();
    EXPECT_FALSE(AnyExists(actions)) << "unregistered at exit";
    EXPECT_TRUE(fs::exists(launcher_)) << "the launchers stay";

    // A start from a moved installation points `dir` and the launchers at the new place.
    const std::string moved = zeltest::MakeProgramFolder({}, {});
    fs::copy_file(program_ + kInstallManifestName, moved + kInstallManifestName);
    CZELApp again(start.parts);
    ASSERT_TRUE(again.InitInstance({}));
    EXPECT_EQ(SharedValue("dir"), moved);
    EXPECT_NE(testenv::ReadFile(launcher_).find(moved + "zelapp"), std::string::npos);
    again.ExitInstance();
}

// A start that could not make the file types known tells it and goes on; the install's run
// tells it on its standard error and ends with a failure.
TEST_F(DesktopIntegrationStart, TellsWhenTheDesktopCannotKnowTheFileTypes) {
    testenv::WriteFile(program_ + kInstallManifestName, "libzelctrl.so\n");
    fs::remove_all(platform::DataHomeFolder() + "/mime");
    const std::string tools = testenv::MakeTempFolder("tools");
    testenv::WriteFile(tools + "/update-mime-database", "#!/bin/sh\nexit 1\n");
    fs::permissions(tools + "/update-mime-database", fs::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (tools + ":" + path).c_str(), 1);

    zeltest::ScriptedMessageBoxes boxes(IDOK);
    InstalledStart start;
    CZELApp app(start.parts);
    const bool started = app.InitInstance({});
    std::string told;
    for (const auto& box : boxes.shown)
        if (box.text.find(".x9k") != std::string::npos)
            told = box.text;
    EXPECT_NE(told.find("update-mime-database ended with status 1"), std::string::npos) << told;
    EXPECT_TRUE(started) << "the start goes on";
    app.ExitInstance();

    testing::internal::CaptureStderr();
    CZELApp install(start.parts);
    EXPECT_FALSE(install.InitInstance({CZELApp::kDesktopIntegrationSwitch}));
    const int exitCode = install.ExitInstance();
    const std::string said = testing::internal::GetCapturedStderr();
    setenv("PATH", path.c_str(), 1);
    EXPECT_NE(exitCode, 0);
    EXPECT_NE(said.find("update-mime-database ended with status 1"), std::string::npos) << said;
}

}  // namespace
