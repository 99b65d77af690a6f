#include "uninstall/TempFolderRemoval.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <filesystem>

#include "core/files/LogFile.h"
#include "core/files/MarkedFileJournal.h"
#include "core/files/TempFolder.h"
#include "platform/FolderHold.h"
#include "platform/Paths.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/UsersTempFiles.h"
#include "tests/common/WaitLimits.h"

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

constexpr uid_t kOtherUser = 65534;

void GiveToOtherUser(const std::string& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(lchown(folder.c_str(), kOtherUser, kOtherUser), 0);
}

}  // namespace

// Another local user who made the suite's temp name first (a shared /tmp) owns what is in it:
// the uninstaller empties none of it.
TEST(TempFolderRemoval, AnotherUsersFolderUnderTheTempNameIsLeftWhole) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    std::string taken = platform::TempFolderPath();
    taken.pop_back();
    fs::remove_all(taken);
    ASSERT_TRUE(WriteFile(taken + "/zel_log/zelapp.log", "\n12/16/26--06:00:00  theirs"));
    ASSERT_TRUE(WriteFile(taken + "/zelrunAbC123/photo.jpg", "their photo"));
    close(WriteRunFolderMark(taken + "/zelrunAbC123"));
    ASSERT_TRUE(WriteFile(taken + "/notes.txt", "their notes"));
    GiveToOtherUser(taken);
    ASSERT_EQ(chmod(taken.c_str(), 0777), 0);

    uninst::RemoveSuiteTempFolder();

    EXPECT_EQ(ReadFile(taken + "/zel_log/zelapp.log"), "\n12/16/26--06:00:00  theirs");
    EXPECT_EQ(ReadFile(taken + "/zelrunAbC123/photo.jpg"), "their photo");
    EXPECT_EQ(ReadFile(taken + "/notes.txt"), "their notes");
    fs::remove_all(taken);
}

// The uninstaller takes from the temp folder what the suite made there (its logs, the folders of
// runs that were killed) and nothing a user keeps in it; the folder stays while it holds any.
TEST(TempFolderRemoval, OnlyWhatTheSuiteMadeGoes) {
    const std::string temp = platform::TempFolder().value();
    const testenv::PlacedUsersTempFiles users(temp);
    AppendLogLine("%s in %d lines is error.", "a module", 12);
    AppendLogLineTo("qiv_log", "qivapp.log", "%s", "an entry");
    platform::FolderHold hold;  // let go as a killed run lets go
    const std::optional<std::string> run = MakeRunFolder(kOutputRunPrefix, hold);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WriteFile(*run + "/qivphotoAbC123", "a converted copy"));
    hold.Release();

    EXPECT_EQ(uninst::RemoveSuiteTempFolder(), std::vector<std::string>{});

    EXPECT_EQ(testenv::UsersTempFilesLost(temp), std::vector<std::string>{});
    for (const std::string& made : {*run, temp + "zel_log", temp + "qiv_log"})
        EXPECT_FALSE(fs::exists(made)) << made;
}

// The journal of a killed run is the only record of the marked file it left beside a photo: the
// uninstaller removes that file with the journal, and the user's file beside it stays.
TEST(TempFolderRemoval, AKilledRunsMarkedFileBesideAPhotoGoesWithItsJournal) {
    const std::string photos = testenv::MakeHomeFolder("Pictures");
    const std::string left = photos + "/.mnemora-save-Left01", users = photos + "/.mnemora-save-User01";
    ASSERT_TRUE(WriteFile(left, "half a save"));
    ASSERT_TRUE(WriteFile(users, "the user's"));
    platform::FolderHold hold;
    const std::optional<std::string> run = MakeRunFolder(kJournalRunPrefix, hold);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WriteFile(*run + "/" + kMarkedFileJournal, "+" + left + std::string(1, '\0')));
    hold.Release();  // as a kill lets go

    EXPECT_EQ(uninst::RemoveSuiteTempFolder(), std::vector<std::string>{});

    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(ReadFile(users), "the user's");
    EXPECT_FALSE(fs::exists(*run));
}

// A file of the user's under a log's name is no log of the suite's unless its bytes say so: the
// uninstaller leaves it, and the folder that holds it.
TEST(TempFolderRemoval, AUsersFileAtALogsNameStays) {
    const std::string temp = platform::TempFolder().value();
    ASSERT_TRUE(WriteFile(temp + "zel_log/zelapp.log", "my own notes, kept where a log would be"));

    uninst::RemoveSuiteTempFolder();

    EXPECT_EQ(ReadFile(temp + "zel_log/zelapp.log"), "my own notes, kept where a log would be");
    fs::remove_all(temp + "zel_log");
}

// The journals lie in the user's state folder, where a restart keeps them: the uninstaller finds
// a killed run's journal there, removes the marked file it names, and then the journal.
TEST(TempFolderRemoval, AJournalInTheStateFolderGoesWithTheFileItNames) {
    const std::string photos = testenv::MakeHomeFolder("Pictures/State");
    const std::string left = photos + "/.mnemora-turn-Left02";
    ASSERT_TRUE(WriteFile(left, "half a turn"));
    fs::create_directories(MarkedFileJournalPlace());
    platform::FolderHold hold;
    const std::optional<std::string> run = MakeRunFolderIn(MarkedFileJournalPlace(), kJournalRunPrefix, hold);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WriteFile(*run + "/" + kMarkedFileJournal, "+" + left + std::string(1, '\0')));
    hold.Release();  // as a kill lets go

    EXPECT_EQ(uninst::RemoveSuiteTempFolder(), std::vector<std::string>{});

    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(*run));
}

// An empty temp folder that a running program of the suite uses (a player on this machine) stays
// for it; once that program is gone the folder goes.
TEST(TempFolderRemoval, AnEmptyTempFolderARunningProgramUsesStays) {
    std::string temp = platform::TempFolderPath();
    temp.pop_back();
    fs::remove_all(temp);
    ASSERT_EQ(mkdir(temp.c_str(), 0700), 0);
    const std::string ready = testenv::MakeTempFolder("holding") + "/held";
    {
        const testenv::ChildProgram user("/bin/sh", {"-c", "exec 7<\"$0\" && flock -s 7 && touch \"$1\" && exec sleep 600",
                                                     temp, ready});
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(ready); }, testenv::kEventLimitMs));
        uninst::RemoveSuiteTempFolder();
        EXPECT_TRUE(fs::exists(temp)) << "used by a running program";
    }
    uninst::RemoveSuiteTempFolder();
    EXPECT_FALSE(fs::exists(temp));
}
