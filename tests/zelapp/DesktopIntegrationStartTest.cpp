// The installed start's place on the desktop: only a program folder with the install manifest
// writes launchers, `dir` and the menu texts; the file-manager actions are registered while
// ZELapp runs and removed at its exit, with the texts of the chosen language.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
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
#include "tests/common/StandInTools.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/MainFrame.h"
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

// A start whose database lacks the types shows its window at once and sees to them behind it:
// the box comes when update-mime-database ended, and tells how it ended, each way as what it was.
TEST_F(DesktopIntegrationStart, ShowsTheWindowFirstAndTellsHowTheTypesUpdateEnded) {
    testenv::WriteFile(program_ + kInstallManifestName, "libzelctrl.so\n");
    testenv::StandInTools tools;
    const std::string notes = testenv::MakeTempFolder("notes"), hold = notes + "/hold";
    ASSERT_EQ(mkfifo(hold.c_str(), 0600), 0);
    // Held until the test says how it ends: an exit status, or "kill" for its own death.
    tools.Put("update-mime-database", "echo $$ > '" + notes + "/pid'\nread how < '" + hold +
                                          "'\n[ \"$how\" = kill ] && kill -KILL $$\nexit \"$how\"\n");
    struct Case {
        const char* end;
        const char* told;
    } const cases[] = {{"1", "update-mime-database ended with status 1."},
                       {"kill", "update-mime-database was ended by signal 9 (SIGKILL)."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        fs::remove_all(platform::DataHomeFolder() + "/mime");
        fs::remove(notes + "/pid");
        zeltest::ScriptedMessageBoxes boxes(IDOK);
        const auto typesBox = [&boxes]() -> const zeltest::ScriptedMessageBoxes::Shown* {
            for (const auto& box : boxes.shown)
                if (box.text.find(".x9k") != std::string::npos)
                    return &box;
            return nullptr;
        };
        InstalledStart start;
        CZELApp app(start.parts);
        ASSERT_TRUE(app.InitInstance({})) << "the start goes on";
        EXPECT_TRUE(app.MainFrame()->isVisible()) << "the window shows while the update runs";
        EXPECT_EQ(typesBox(), nullptr) << "nothing is told before the update ended";

        int holdFd = -1;  // the update is there once it reads its hold
        ASSERT_TRUE(QTest::qWaitFor([&] { return (holdFd = open(hold.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; },
                                    testenv::kEventLimitMs));
        const std::string how = std::string(c.end) + "\n";
        ASSERT_EQ(write(holdFd, how.data(), how.size()), static_cast<ssize_t>(how.size()));
        close(holdFd);
        ASSERT_TRUE(QTest::qWaitFor([&] { return typesBox() != nullptr; }, testenv::kEventLimitMs));
        EXPECT_NE(typesBox()->text.find(c.told), std::string::npos) << typesBox()->text;
        EXPECT_EQ(typesBox()->text.find("did not finish"), std::string::npos) << typesBox()->text;
        app.ExitInstance();
    }
}

// A start that ends while the update hangs does not wait for it: the update is killed.
TEST_F(DesktopIntegrationStart, AnExitWhileTheTypesUpdateHangsKillsIt) {
    testenv::WriteFile(program_ + kInstallManifestName, "libzelctrl.so\n");
    fs::remove_all(platform::DataHomeFolder() + "/mime");
    testenv::StandInTools tools;
    const std::string notes = testenv::MakeTempFolder("notes");
    tools.Put("update-mime-database", "echo $$ > '" + notes + "/pid'\nexec sleep 600\n");
    zeltest::ScriptedMessageBoxes boxes(IDOK);
    InstalledStart start;
    CZELApp app(start.parts);
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !testenv::ReadFile(notes + "/pid").empty(); }, testenv::kEventLimitMs));
    const std::string pid = testenv::ReadFile(notes + "/pid");
    app.ExitInstance();
    const std::string stat = testenv::ReadFile("/proc/" + pid.substr(0, pid.find('\n')) + "/stat");
    EXPECT_TRUE(stat.empty() || stat.find(") Z ") != std::string::npos) << "the update is gone: " << stat;
    EXPECT_TRUE(boxes.shown.empty()) << "nothing is told of a stopped update";
}

// The install's run tells a failure on its standard error and ends with a failure.
TEST_F(DesktopIntegrationStart, TheInstallsRunTellsWhenTheDesktopCannotKnowTheFileTypes) {
    testenv::WriteFile(program_ + kInstallManifestName, "libzelctrl.so\n");
    fs::remove_all(platform::DataHomeFolder() + "/mime");
    testenv::StandInTools tools;
    tools.Put("update-mime-database", "echo 'no room for the cache' >&2\nexit 1\n");
    InstalledStart start;
    testing::internal::CaptureStderr();
    CZELApp install(start.parts);
    EXPECT_FALSE(install.InitInstance({CZELApp::kDesktopIntegrationSwitch}));
    const int exitCode = install.ExitInstance();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(exitCode, 0);
    EXPECT_NE(said.find("update-mime-database ended with status 1."), std::string::npos) << said;
    EXPECT_NE(said.find("It said: no room for the cache"), std::string::npos) << said;
}

}  // namespace
