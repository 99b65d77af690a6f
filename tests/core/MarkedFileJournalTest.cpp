#include "core/files/MarkedFileJournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/FolderHold.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

// The clean-up after a killed run removes what its journal still names and what is still the
// run's marked file there; nothing of a run still at work, nothing the user put under such a name.
TEST(MarkedFileJournal, ACleanUpRemovesOnlyTheMarkedFilesAKilledRunsJournalStillNames) {
    enum class Kind { kFile, kLink, kFolder };
    struct Case {
        const char* name;
        Kind kind;
        // '+' noted, '-' gone, '~' noted but cut short by the kill (the journal's last record)
        const char* records;
        bool removed;
    };
    const std::vector<Case> cases{
        {".mnemora-save-Left01", Kind::kFile, "+", true},
        {".mnemora-copy-Left02", Kind::kFile, "+-+", true},
        {".mnemora-copy-Done01", Kind::kFile, "+-", false},
        {".mnemora-turn-Link01", Kind::kLink, "+", false},
        {".mnemora-save-Dir001", Kind::kFolder, "+", false},
        {"beach.jpg", Kind::kFile, "+", false},
        {".mnemora-save-User01", Kind::kFile, "", false},
        {".mnemora-save-Cut001", Kind::kFile, "~", false},
    };
    const std::string folder = testenv::MakeHomeFolder("Pictures/Trip");
    ASSERT_TRUE(testenv::WriteFile(folder + "/linked.jpg", "the user's"));
    std::string journal;
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.name;
        if (c.kind == Kind::kFile)
            ASSERT_TRUE(testenv::WriteFile(path, "bytes"));
        else if (c.kind == Kind::kLink)
            fs::create_symlink(folder + "/linked.jpg", path);
        else
            fs::create_directory(path);
        for (const char* record = c.records; *record; ++record) {
            journal += *record == '~' ? "+" + path : std::string(1, *record) + path + '\0';
        }
    }
    platform::FolderHold hold;
    const std::optional<std::string> run = MakeRunFolder(kJournalRunPrefix, hold);
    ASSERT_TRUE(run);
    ASSERT_TRUE(testenv::WriteFile(*run + "/" + kMarkedFileJournal, journal));

    EXPECT_EQ(RemoveLeftJournals(), 0) << "a run still at work keeps its files";
    EXPECT_TRUE(fs::exists(folder + "/.mnemora-save-Left01"));

    hold.Release();  // as a kill lets go
    EXPECT_EQ(RemoveLeftJournals(), 2);
    for (const Case& c : cases) {
        std::error_code error;
        EXPECT_EQ(!fs::exists(fs::symlink_status(folder + "/" + c.name, error)), c.removed) << c.name;
    }
    EXPECT_EQ(testenv::ReadFile(folder + "/linked.jpg"), "the user's");
    EXPECT_FALSE(fs::exists(*run));
}
