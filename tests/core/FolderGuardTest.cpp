#include "core/files/FolderGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

TEST(FolderGuard, GuardsEachFolderAndCleansUpOnRelease) {
    const std::string root = testenv::MakeTempFolder("album");
    const std::vector<std::string> folders = {root + "/Photo Organizer/",
                                              root + "/Background Music", "",
                                              root + "/Photo Protector"};
    std::vector<std::string> log;
    CFolderGuard guard([&](const std::string& line) { log.push_back(line); });
    guard.SetFolderGuard(true, folders);
    EXPECT_EQ(guard.GuardCount(), 3u);
    // A folder that did not exist yet is made on the second try, with one log line.
    EXPECT_EQ(log.size(), 3u);
    const std::string file = root + "/Photo Organizer/.desktop.ini";
    EXPECT_EQ(testenv::ReadFile(file), file);

    guard.SetFolderGuard(false);
    EXPECT_EQ(guard.GuardCount(), 0u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_directory(root + "/Photo Organizer"));
}

TEST(FolderGuard, SecondGuardOfAHeldFolderOnlyLogs) {
    const std::string folder = testenv::MakeTempFolder("held");
    std::vector<std::string> log;
    const auto logger = [&](const std::string& line) { log.push_back(line); };
    CFolderGuard first(logger);
    CFolderGuard other(logger);  // as a second instance would
    first.GuardFolder(folder);
    first.GuardFolder(folder);
    other.GuardFolder(folder);
    EXPECT_EQ(first.GuardCount(), 1u);
    EXPECT_EQ(other.GuardCount(), 0u);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(testenv::ReadFile(folder + "/.desktop.ini"), folder + "/.desktop.ini");
}

TEST(FolderGuard, ReleaseFindsTheFileAfterTheFolderWasRenamed) {
    const std::string root = testenv::MakeTempFolder("moved");
    fs::create_directories(root + "/a");
    {
        CFolderGuard guard;
        guard.GuardFolder(root + "/a");
        fs::rename(root + "/a", root + "/b");  // Linux allows it while the file is open
    }
    EXPECT_FALSE(fs::exists(root + "/b/.desktop.ini"));
}

// A folder that came back, or lost its guard file, is guarded again; one that is gone is not made
// again here (the organizer tells the user first).
TEST(FolderGuard, RenewGuardsWhatLostItsGuardAndMakesNoFolder) {
    const std::string root = testenv::MakeTempFolder("renew");
    const std::string kept = root + "/kept", lost = root + "/lost", gone = root + "/gone";
    CFolderGuard guard([](const std::string&) {});
    guard.SetFolderGuard(true, {kept, lost, gone});
    const std::string keptFile = kept + "/" + CFolderGuard::kGuardFileName;
    fs::remove(lost + "/" + CFolderGuard::kGuardFileName);
    fs::remove_all(gone);

    guard.Renew({kept, lost, gone});
    EXPECT_TRUE(fs::is_regular_file(keptFile));
    EXPECT_EQ(testenv::ReadFile(lost + "/" + CFolderGuard::kGuardFileName), lost + "/" + CFolderGuard::kGuardFileName);
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_EQ(guard.GuardCount(), 3u) << "the one of the folder that went is still held";
    guard.SetFolderGuard(false);
    EXPECT_TRUE(fs::is_empty(lost) && fs::is_empty(kept));
}
