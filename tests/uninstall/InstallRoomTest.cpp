// An install that cannot finish (no room, a disk that fills, a run cut short) leaves the
// previous installation whole, or none, and nothing of its own that the next install or the
// uninstaller would not take back; an install while ZELapp runs is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/files/InstallManifest.h"
#include "platform/InstanceLock.h"
#include "tests/common/TestEnvironment.h"
#include "tests/uninstall/InstallRun.h"
#include "uninstall/InstallationRemoval.h"

namespace fs = std::filesystem;
using insttest::RunInstallScript;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

// Every file below `folder` with its bytes (a link with its target), by relative path.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    if (!fs::exists(folder, error))
        return files;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string relative = it->path().lexically_relative(folder).string();
        if (it->is_symlink())
            files[relative] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            files[relative] = ReadFile(it->path().string());
        else
            files[relative + "/"] = "";
    }
    return files;
}

// A stand-in for `tool` first on PATH: on its `nth` call it does `act` (a shell command; $PPID
// is the install script), then what the tool does. It lets go of the install's lock first, so a
// killed install holds nothing once it has ended.
std::string ToolThatActsOnCall(const std::string& tool, int nth, const std::string& act) {
    const std::string folder = testenv::MakeTempFolder("tools");
    const std::string real = QStandardPaths::findExecutable(QString::fromStdString(tool)).toStdString();
    const std::string script = "#!/bin/bash\n"
                               "n=$(( $(cat '" + folder + "/count' 2>/dev/null || echo 0) + 1 ))\n"
                               "echo $n > '" + folder + "/count'\n"
                               "if [ $n -eq " + std::to_string(nth) + " ]; then exec 8<&- 9<&-; " + act + "; fi\n"
                               "exec '" + real + "' \"$@\"\n";
    WriteFile(folder + "/" + tool, script);
    fs::permissions(folder + "/" + tool, fs::perms::owner_all);
    return folder;
}

std::string FillTheDisk(const std::string& disk) {
    return "dd if=/dev/zero of='" + disk + "/filler' bs=64k 2>/dev/null || true";
}

// What install.sh leaves beside the program folder while it works.
bool LeftNothingBeside(const std::string& dataHome) {
    return !fs::exists(dataHome + "/" + kInstallStagingFolder) && !fs::exists(dataHome + "/" + kInstallReplacedFolder);
}

// TMPDIR while the object lives.
class ScopedTemp {
public:
    explicit ScopedTemp(const std::string& temp) : m_old(std::getenv("TMPDIR")) { setenv("TMPDIR", temp.c_str(), 1); }
    ~ScopedTemp() { setenv("TMPDIR", m_old.c_str(), 1); }
    ScopedTemp(const ScopedTemp&) = delete;
    ScopedTemp& operator=(const ScopedTemp&) = delete;

private:
    std::string m_old;
};

// The scratch folders install.sh left in the temp folder.
std::vector<std::string> ScratchFoldersIn(const std::string& temp) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp))
        if (entry.path().filename().string().starts_with(kInstallScratchPrefix))
            left.push_back(entry.path().string());
    return left;
}

// The files a used installation holds besides what was installed.
void UseTheInstallation(const std::string& folder) {
    WriteFile(folder + "/album_set.dat", "the album settings");
    WriteFile(folder + "/sample folders/trip/a.jpg", "a photo");
    WriteFile(folder + "/my notes.txt", "the user's own file");
}

}  // namespace

TEST(InstallRoom, RefusesADiskWithoutRoomNamingItAndTheShortfall) {
    insttest::SmallDisk disk(2);
    if (disk.Folder().empty())
        GTEST_SKIP() << disk.Failure();
    const std::string dataHome = disk.Folder() + "/share";
    const insttest::InstallRun run = RunInstallScript(dataHome, "", insttest::MakeStandInBuild({}, 3'000'000));
    ASSERT_TRUE(run.ended);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("mounted at " + disk.Folder()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("short"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(dataHome)) << run.output;
}

TEST(InstallRoom, AFullDiskLeavesThePreviousInstallationWholeAndTheNextInstallFinishes) {
    insttest::SmallDisk disk(4);
    if (disk.Folder().empty())
        GTEST_SKIP() << disk.Failure();
    const std::string dataHome = disk.Folder() + "/share";
    const std::string installed = dataHome + "/mnemora";
    const std::string build = insttest::MakeStandInBuild();
    const std::string fillsAtTheFifthCopy = ToolThatActsOnCall("cp", 5, FillTheDisk(disk.Folder()));

    insttest::InstallRun run = RunInstallScript(dataHome, fillsAtTheFifthCopy, build);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("nothing was installed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("mounted at " + disk.Folder() + " (tmpfs) is full"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_TRUE(LeftNothingBeside(dataHome));

    fs::remove(disk.Folder() + "/filler");
    run = RunInstallScript(dataHome, "", build);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    UseTheInstallation(installed);
    const auto before = Snapshot(installed);

    run = RunInstallScript(dataHome, ToolThatActsOnCall("cp", 5, FillTheDisk(disk.Folder())), build);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("the installation in " + installed + " is as it was"), std::string::npos) << run.output;
    EXPECT_TRUE(Snapshot(installed) == before) << "the upgrade that ran out of room changed the installation";
    EXPECT_TRUE(LeftNothingBeside(dataHome));

    fs::remove(disk.Folder() + "/filler");
    run = RunInstallScript(dataHome, "", build);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(installed + "/album_set.dat"), "the album settings");
    EXPECT_EQ(ReadFile(installed + "/sample folders/trip/a.jpg"), "a photo");
    EXPECT_EQ(ReadFile(installed + "/my notes.txt"), "the user's own file");

    const uninst::RemovalReport removal = uninst::RemoveInstallation(installed, nullptr);
    EXPECT_TRUE(removal.installation);
    EXPECT_TRUE(removal.failures.empty());
    EXPECT_EQ(Snapshot(installed).size(), 1u) << "only the user's own file stays";
}

// A run killed at a copy leaves the folder it began; one killed between the two renames of the
// switch leaves the previous installation set aside; one killed just after the switch leaves its
// mark in the program folder. The next install takes each back and keeps the user's files; the
// uninstaller removes what a cut left with the installation. A stand-in build: the steps are the
// same for a few small files as for the real programs.
TEST(InstallRoom, AnInstallCutShortIsTakenBackByTheNextInstallAndTheUninstaller) {
    const std::string dataHome = testenv::MakeTempFolder("data");
    const std::string installed = dataHome + "/mnemora";
    const std::string build = insttest::MakeStandInBuild();
    // One temp folder for every run, as a user's session has, named as CMake cannot read it.
    const std::string temp = testenv::MakeTempFolder("session") + "/it's here";
    const auto RunInstallScript = [&temp](const std::string& dataHome, const std::string& tools,
                                          const std::string& build) {
        return insttest::RunInstallScript(dataHome, tools, build, temp);
    };
    ASSERT_EQ(RunInstallScript(dataHome, "", build).exitCode, 0);
    UseTheInstallation(installed);
    const auto used = Snapshot(installed);
    const std::string killThen = "kill -KILL $PPID; exit 1";
    struct Cut {
        const char* tool;
        int nth;
        std::string act;
        std::string left;  // what the cut leaves, in the data folder
    } const cuts[] = {
        {"cp", 5, killThen, kInstallStagingFolder},
        {"mv", 1, "'" + QStandardPaths::findExecutable("mv").toStdString() + "' \"$@\"; kill -KILL $PPID; exit 0",
         kInstallReplacedFolder},
        // the third rm (after the marks' and the scratch folder's) takes the stage mark out of
        // the folder that has just taken the program folder's place
        {"rm", 3, killThen, std::string("mnemora/") + kInstallStagingMark},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.left);
        insttest::InstallRun run = RunInstallScript(dataHome, ToolThatActsOnCall(cut.tool, cut.nth, cut.act), build);
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_TRUE(fs::exists(dataHome + "/" + cut.left));
        if (cut.tool == std::string("cp")) {
            EXPECT_EQ(ScratchFoldersIn(temp).size(), 1u) << "killed while it copies from its scratch folder";
        }
        run = RunInstallScript(dataHome, "", build);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(LeftNothingBeside(dataHome));
        EXPECT_EQ(ScratchFoldersIn(temp), std::vector<std::string>{}) << "the next install takes it back";
        EXPECT_TRUE(Snapshot(installed) == used);
    }

    for (const Cut& cut : cuts) {
        if (cut.tool == std::string("mv"))
            continue;  // no installation in the program folder for the uninstaller to start from
        SCOPED_TRACE(cut.left);
        ASSERT_NE(RunInstallScript(dataHome, ToolThatActsOnCall(cut.tool, cut.nth, cut.act), build).exitCode, 0);
        ASSERT_TRUE(fs::exists(dataHome + "/" + cut.left));
        {
            const ScopedTemp session(temp);  // the uninstaller runs in the user's session
            EXPECT_TRUE(uninst::RemoveInstallation(installed, nullptr).failures.empty());
        }
        EXPECT_TRUE(LeftNothingBeside(dataHome));
        EXPECT_EQ(ScratchFoldersIn(temp), std::vector<std::string>{}) << "the uninstaller takes it back";
        const auto left = Snapshot(installed);
        EXPECT_EQ(left.size(), 1u) << "only the user's own file stays";
        EXPECT_EQ(left.count("my notes.txt"), 1u);
        if (&cut == &cuts[std::size(cuts) - 1])
            break;
        fs::remove_all(installed);  // the user takes the file away: the folder is free again
        ASSERT_EQ(RunInstallScript(dataHome, "", build).exitCode, 0);
        UseTheInstallation(installed);
    }
}

TEST(InstallRoom, RefusesWhileZelappRuns) {
    const std::string dataHome = testenv::MakeTempFolder("data");
    platform::InstanceLock running("Orvandel Photo Organizer");
    ASSERT_TRUE(running.Held());
    const insttest::InstallRun run = RunInstallScript(dataHome);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Mnemora is running"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dataHome + "/mnemora"));
}
