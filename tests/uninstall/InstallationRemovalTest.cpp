#include "uninstall/InstallationRemoval.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/files/DesktopIntegration.h"
#include "core/files/InstallManifest.h"
#include "core/files/LogFile.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/files/TempFolder.h"
#include "platform/DesktopEntries.h"
#include "platform/FolderHold.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "tests/uninstall/UninstallFixture.h"

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

TEST(InstallationRemoval, AFolderWithoutTheManifestLosesNothing) {
    const std::string folder = uninsttest::MakeProgramFolder(false);
    uninsttest::WriteLauncher("elsewhere.desktop", folder + "zelapp");
    WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "option", "account");

    const uninst::RemovalReport report = uninst::RemoveInstallation(folder, nullptr);
    EXPECT_FALSE(report.installation);
    for (const char* name : {"zelapp", "bkimage2.dat", "album_set.dat", "qivbktmp/skin.bmp"})
        EXPECT_TRUE(Exists(folder + name)) << name;
    EXPECT_TRUE(Exists(platform::ApplicationsMenuFolder() + "/elsewhere.desktop"));
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "option"), "account");
}

TEST(InstallationRemoval, RemovesWhatIsListedAndNamedButNoFileOfTheUsers) {
    const std::string folder = uninsttest::MakeProgramFolder(true);
    WriteFile(folder + "my notes.txt", "the user's own");
    uninsttest::WriteLauncher("ours.desktop", folder + "zelapp");
    uninsttest::WriteLauncher("theirs.desktop", "/usr/bin/gimp");
    WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "option", "account");

    const uninst::RemovalReport report = uninst::RemoveInstallation(folder, nullptr);
    EXPECT_TRUE(report.installation);
    EXPECT_TRUE(report.failures.empty());
    for (const char* name : {"zelapp", "bkimage2.dat", "icons", "album_set.dat", "qivbktmp",
                             kInstallManifestName})
        EXPECT_FALSE(Exists(folder + name)) << name;
    EXPECT_EQ(ReadFile(folder + "my notes.txt"), "the user's own");
    EXPECT_FALSE(Exists(platform::ApplicationsMenuFolder() + "/ours.desktop"));
    EXPECT_TRUE(Exists(platform::ApplicationsMenuFolder() + "/theirs.desktop"));
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "option"), "");

    fs::remove(folder + "my notes.txt");
    uninst::RemoveInstallation(folder, nullptr);
    EXPECT_TRUE(Exists(folder)) << "without its manifest a second run deletes nothing";
}

// An install killed just before or after its switch leaves its marks in the program folder: they
// are install.sh's own and go with the installation, unless a running install holds its mark.
TEST(InstallationRemoval, AnInstallsMarksLeftInTheFolderGoWithIt) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "an install runs" : "no install runs");
        const std::string folder = uninsttest::MakeProgramFolder(true);
        for (const char* mark : {kInstallStagingMark, kInstallReplacedMark}) WriteFile(folder + mark, "");
        const int hold = open((folder + kInstallStagingMark).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(hold, 0);
        if (held) {
            ASSERT_EQ(flock(hold, LOCK_EX | LOCK_NB), 0);
        }
        const uninst::RemovalReport report = uninst::RemoveInstallation(folder, nullptr);
        close(hold);
        EXPECT_TRUE(report.failures.empty());
        EXPECT_EQ(Exists(folder), held);
        EXPECT_EQ(Exists(folder + kInstallStagingMark), held);
        EXPECT_EQ(Exists(folder + kInstallReplacedMark), held);
    }
}

// What the programs made in the program folder goes with it: the album page files outputs of
// earlier versions left there (in the clear, for an album of the Photo Protector), the
// organizer's own edited cover, the settings. A file the user put there stays, and the folder
// with it; without it the folder goes too.
TEST(InstallationRemoval, WhatTheProgramsMadeThereGoesTheUsersFilesStay) {
    for (const bool userFile : {true, false}) {
        SCOPED_TRACE(userFile ? "with a file of the user's" : "nothing of the user's");
        const std::string folder = uninsttest::MakeProgramFolder(true);
        const char* made[] = {"exe_cvpg.x9k", "exe_bkpg.x9k", "exe_inpg.jpg", "shiftSnd.wav", "exe_bkpg.wma",
                              "qiv_cvpg.x9k", "org_set.dat",  "selfexe.ini",  "miniexe.ini"};
        for (const char* name : made) WriteFile(folder + name, std::string("made: ") + name);
        if (userFile)
            WriteFile(folder + "flower.pdf", "printed to a file by the user");

        const uninst::RemovalReport report = uninst::RemoveInstallation(folder, nullptr);
        EXPECT_TRUE(report.failures.empty());
        for (const char* name : made) EXPECT_FALSE(Exists(folder + name)) << name;
        if (userFile) {
            EXPECT_EQ(ReadFile(folder + "flower.pdf"), "printed to a file by the user");
            std::vector<std::string> left;
            for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
            EXPECT_EQ(left, std::vector<std::string>{"flower.pdf"});
        } else {
            EXPECT_FALSE(Exists(folder));
        }
    }
}

TEST(InstallationRemoval, LinksAndHardLinksInsideNeverReachTheirTargets) {
    const std::string folder = uninsttest::MakeProgramFolder(true);
    const std::string outside = testenv::MakeTempFolder("outside");
    WriteFile(outside + "/photo.jpg", "a photo");
    WriteFile(outside + "/help/index.html", "someone's page");
    WriteFile(outside + "/scratch/keep.bmp", "keep");
    WriteFile(outside + "/shared.dat", "linked by name");
    // The photo the manifest's "../outside/photo.jpg" names, beside the program folder.
    const std::string beside = folder + "../outside/photo.jpg";
    WriteFile(beside, "a photo beside the program folder");

    // Listed entries and named folders replaced by links to the user's files.
    fs::remove(folder + "bkimage2.dat");
    fs::create_symlink(outside + "/photo.jpg", folder + "bkimage2.dat");
    fs::remove_all(folder + "icons");
    fs::create_directory_symlink(outside, folder + "icons");
    fs::remove_all(folder + "qivbktmp");
    fs::create_directory_symlink(outside + "/scratch", folder + "qivbktmp");
    fs::remove(folder + "zl_para.ini");
    ASSERT_EQ(link((outside + "/shared.dat").c_str(), (folder + "zl_para.ini").c_str()), 0);
    WriteFile(folder + kInstallManifestName,
              "zelapp\nbkimage2.dat\nzl_para.ini\nicons/help/index.html\n../outside/photo.jpg\n"
              "/etc/passwd\n");

    const uninst::RemovalReport report = uninst::RemoveInstallation(folder, nullptr);
    EXPECT_TRUE(report.installation);
    EXPECT_EQ(ReadFile(outside + "/photo.jpg"), "a photo");
    EXPECT_EQ(ReadFile(beside), "a photo beside the program folder");
    EXPECT_EQ(ReadFile(outside + "/help/index.html"), "someone's page");
    EXPECT_EQ(ReadFile(outside + "/scratch/keep.bmp"), "keep");
    EXPECT_EQ(ReadFile(outside + "/shared.dat"), "linked by name");
    EXPECT_FALSE(Exists(folder + "bkimage2.dat")) << "the link itself goes";
    EXPECT_FALSE(Exists(folder + "zl_para.ini"));
    EXPECT_FALSE(Exists(folder + "qivbktmp"));
    EXPECT_EQ(report.failures, std::vector<std::string>{folder + "icons/help/index.html"})
        << "a file behind a linked folder is left and reported";
}

TEST(InstallManifest, OnlyAnOwnInstallationWithItsProgramIsTrusted) {
    const std::string good = uninsttest::MakeProgramFolder(true);
    EXPECT_TRUE(IsTrustedProgramFolder(good));
    EXPECT_TRUE(IsTrustedProgramFolder(good.substr(0, good.size() - 1)));

    const std::string noManifest = uninsttest::MakeProgramFolder(false);
    const std::string notExecutable = uninsttest::MakeProgramFolder(true);
    chmod((notExecutable + "zelapp").c_str(), 0644);
    const std::string linkedProgram = uninsttest::MakeProgramFolder(true);
    fs::remove(linkedProgram + "zelapp");
    fs::create_symlink("/bin/sh", linkedProgram + "zelapp");
    const std::string linkedFolder = testenv::MakeTempFolder("link") + "/mnemora";
    fs::create_directory_symlink(good, linkedFolder);

    for (const std::string& folder :
         {std::string(), std::string("relative/mnemora"), noManifest, notExecutable,
          linkedProgram, linkedFolder, good + "missing"})
        EXPECT_FALSE(IsTrustedProgramFolder(folder)) << folder;
}

// The suite's temp folder goes with the installation: its logs and what runs that were killed
// left there (converted copies of photos among them). A folder a running program holds stays,
// and nothing is followed out of the folder.
TEST(InstallationRemoval, TheSuitesTempFolderGoesButWhatARunningProgramHolds) {
    const std::string outside = testenv::MakeTempFolder("outside");
    ASSERT_TRUE(WriteFile(outside + "/photo.jpg", "a photo of the user's"));
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "a player at work" : "nothing running");
        const std::string temp = platform::TempFolder().value();
        AppendLogLine("%s", "an entry");
        platform::FolderHold killed;  // let go as a killed run lets go
        const std::optional<std::string> killedRun = MakeRunFolder(kAlbumBuildRunPrefix, killed);
        ASSERT_TRUE(killedRun);
        killed.Release();
        ASSERT_TRUE(WriteFile(*killedRun + "/zeltmp00/5/photo.jpg", "converted copy"));
        ASSERT_TRUE(WriteFile(*killedRun + "/qiv_pwdXyZ987", "password record"));
        fs::create_directory_symlink(outside, temp + "zelrunLinked");
        platform::FolderHold hold;
        std::optional<std::string> live;
        if (running)
            live = MakeRunFolder(kPlayerRunPrefix, hold);

        const uninst::RemovalReport report = uninst::RemoveInstallation(uninsttest::MakeProgramFolder(true), nullptr);
        EXPECT_TRUE(report.failures.empty());
        EXPECT_EQ(ReadFile(outside + "/photo.jpg"), "a photo of the user's");
        // A link is nothing the suite makes: it stays, and so does the folder that holds it.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(temp)) left.push_back(entry.path().string());
        std::sort(left.begin(), left.end());
        std::vector<std::string> expected{temp + "zelrunLinked"};
        if (running)
            expected.push_back(*live);
        EXPECT_EQ(left, expected);
        fs::remove(temp + "zelrunLinked");
    }
}

// The folder's name taken by a link (planted by another user, or by accident) is no folder of
// the suite: nothing of what it points to goes.
TEST(InstallationRemoval, ATempFolderNameTakenByALinkIsLeftAlone) {
    // What it points to looks like the suite's own: a log by its bytes, a marked run folder.
    const std::string outside = testenv::MakeTempFolder("outside");
    const std::string log = "\n12/16/26--06:00:00  someone else's";
    ASSERT_TRUE(WriteFile(outside + "/zel_log/zelapp.log", log));
    ASSERT_TRUE(WriteFile(outside + "/zelrunAbC123/photo.jpg", "someone else's photo"));
    close(WriteRunFolderMark(outside + "/zelrunAbC123"));
    std::string temp = platform::TempFolderPath();
    temp.pop_back();
    fs::remove_all(temp);
    fs::create_directory_symlink(outside, temp);
    uninst::RemoveInstallation(uninsttest::MakeProgramFolder(true), nullptr);
    EXPECT_EQ(ReadFile(outside + "/zel_log/zelapp.log"), log);
    EXPECT_EQ(ReadFile(outside + "/zelrunAbC123/photo.jpg"), "someone else's photo");
    EXPECT_TRUE(fs::is_symlink(temp));
    fs::remove(temp);
}
