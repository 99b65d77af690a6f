#include "platform/ReplacementFile.h"
#include "platform/UnnamedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "platform/MarkedNameLog.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
int ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}
size_t EntriesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}
}  // namespace

TEST(ReplacementFile, ReplacesWholeAndKeepsPermissions) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string target = folder + "/photo.ini";
    ASSERT_TRUE(testenv::WriteFile(target, "old content"));
    fs::permissions(target, static_cast<fs::perms>(0600));

    ASSERT_TRUE(platform::ReplaceFileContents(target, "new"));
    EXPECT_EQ(testenv::ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), 0600);
    EXPECT_EQ(EntriesIn(folder), 1u) << "no hidden file may stay behind";

    ASSERT_TRUE(platform::ReplaceFileContents(folder + "/fresh", "x", {.mode = 0755}));
    EXPECT_EQ(ModeOf(folder + "/fresh"), 0755);
}

TEST(ReplacementFile, FailureOrDiscardLeavesTheOldFile) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string target = folder + "/album_set.dat";
    ASSERT_TRUE(testenv::WriteFile(target, "old"));
    {
        platform::ReplacementFile file(target);
        ASSERT_TRUE(file.Create());
        ASSERT_TRUE(file.Write("partial", 7));
        // Dropped without Commit: the new content never takes the name.
    }
    EXPECT_EQ(testenv::ReadFile(target), "old");
    EXPECT_EQ(EntriesIn(folder), 1u);

    // A folder under the target's name cannot be replaced by a file.
    fs::create_directory(folder + "/taken");
    EXPECT_FALSE(platform::ReplaceFileContents(folder + "/taken", "x"));
    EXPECT_TRUE(fs::is_directory(folder + "/taken"));
    EXPECT_FALSE(platform::ReplaceFileContents(folder + "/missing/sub/file", "x"));
    EXPECT_EQ(EntriesIn(folder), 2u);
}

TEST(ReplacementFile, LinksAreWrittenThroughOnlyWhenAsked) {
    const std::string folder = testenv::MakeTempFolder();
    ASSERT_TRUE(testenv::WriteFile(folder + "/real", "real"));
    fs::create_symlink(folder + "/real", folder + "/through");
    fs::create_symlink(folder + "/real", folder + "/replaced");

    ASSERT_TRUE(platform::ReplaceFileContents(folder + "/through", "one", {.followLink = true}));
    EXPECT_TRUE(fs::is_symlink(folder + "/through"));
    EXPECT_EQ(testenv::ReadFile(folder + "/real"), "one");

    ASSERT_TRUE(platform::ReplaceFileContents(folder + "/replaced", "two"));
    EXPECT_FALSE(fs::is_symlink(folder + "/replaced"));
    EXPECT_EQ(testenv::ReadFile(folder + "/real"), "one");
}

// A new content without a name has none in the folder until it takes the target's, so a writer
// killed on the way leaves nothing; it keeps the old file's mode, goes with a discard, and a
// commit that must not replace refuses a taken name and stays ready for another.
TEST(ReplacementFile, AnUnnamedNewContentIsNamedOnlyAtItsCommit) {
    // Where the file system makes none, the content has a marked hidden name from the start.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "unnamed files refused" : "unnamed files");
        platform::RefuseUnnamedFiles(refused);
        const std::string folder = testenv::MakeTempFolder();
        const std::string target = folder + "/caf\xe9.jpg";
        ASSERT_TRUE(testenv::WriteFile(target, "old"));
        fs::permissions(target, static_cast<fs::perms>(0640));
        const platform::ReplacementOptions unnamed{.hiddenPrefix = platform::kTurnHiddenPrefix, .unnamed = true};
        {
            platform::ReplacementFile file(target, unnamed);
            ASSERT_TRUE(file.Create());
            ASSERT_TRUE(file.Write("new", 3));
            EXPECT_EQ(EntriesIn(folder), refused ? 2u : 1u) << "a name before the commit";
            EXPECT_EQ(file.TemporaryPath().empty(), !refused);
            if (refused) {
                EXPECT_TRUE(platform::HasReplacementMark(fs::path(file.TemporaryPath()).filename().string()));
                EXPECT_EQ(ModeOf(file.TemporaryPath()), 0640);
            }
        }
        EXPECT_EQ(testenv::ReadFile(target), "old");
        EXPECT_EQ(EntriesIn(folder), 1u);

        ASSERT_TRUE(platform::ReplaceFileContents(target, "new", unnamed));
        EXPECT_EQ(testenv::ReadFile(target), "new");
        EXPECT_EQ(ModeOf(target), 0640);
        EXPECT_EQ(EntriesIn(folder), 1u);

        platform::ReplacementFile copy(target, unnamed);
        ASSERT_TRUE(copy.Create());
        ASSERT_TRUE(copy.Write("copy", 4));
        EXPECT_EQ(copy.CommitWithoutReplacing(target), EEXIST);
        EXPECT_EQ(testenv::ReadFile(target), "new");
        EXPECT_EQ(copy.CommitWithoutReplacing(folder + "/free.jpg"), 0);
        EXPECT_EQ(testenv::ReadFile(folder + "/free.jpg"), "copy");
        EXPECT_EQ(EntriesIn(folder), 2u);
    }
    platform::RefuseUnnamedFiles(false);
}

// A failed step leaves its cause to the caller, whatever the clean-up after it did: a write the
// file-size limit stops names EFBIG, and a commit refused by a folder gone names ENOENT.
TEST(ReplacementFile, AFailureKeepsTheCauseOfItsStep) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string target = folder + "/photo.jpg";
    ASSERT_TRUE(testenv::WriteFile(target, "old"));
    for (const bool unnamed : {false, true}) {
        platform::ReplacementFile file(target, {.hiddenPrefix = platform::kSaveHiddenPrefix, .unnamed = unnamed});
        ASSERT_TRUE(file.Create());
        ASSERT_TRUE(file.Write("new", 3));
        fs::rename(folder, folder + "-moved");
        errno = 0;
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), ENOENT) << unnamed;
        EXPECT_EQ(errno, ENOENT) << unnamed;
        fs::rename(folder + "-moved", folder);
    }
    EXPECT_EQ(testenv::ReadFile(target), "old");
}

// The hidden names of new contents carry the mark a clean-up may take them by; nothing else does.
TEST(ReplacementFile, OnlyTheSuitesHiddenNamesCarryTheMark) {
    for (const auto& [name, marked] : std::vector<std::pair<std::string, bool>>{
             {".mnemora-turn-Ab12Cd", true}, {".mnemora-copy-000000", true}, {".mnemora-save-zZ9yY8", true},
             {".mnemora-turn-Ab12C", false}, {".mnemora-turn-Ab12Cde", false}, {".mnemora-turn-Ab 2Cd", false},
             {".mnemora-help-Ab12Cd", false}, {"mnemora-turn-Ab12Cd", false}, {".photo.jpg.Ab12Cd", false}})
        EXPECT_EQ(platform::HasReplacementMark(name), marked) << name;
}

namespace {
// Stands in for a program's log of marked names: keeps what is noted and not yet gone, and every
// name that already stood when noted or still stood when noted gone.
class MarkedNameProbe : public platform::IMarkedNameLog {
public:
    MarkedNameProbe() { platform::SetMarkedNameLog(this); }
    ~MarkedNameProbe() override { platform::SetMarkedNameLog(nullptr); }
    int Noting(const std::string& path) override {
        if (Stands(path)) outOfOrder.push_back("stood when noted: " + path);
        open.insert(path);
        ++noted;
        return 0;
    }
    void Gone(const std::string& path) override {
        if (Stands(path)) outOfOrder.push_back("stood when gone: " + path);
        open.erase(path);
    }
    int NotingKey(uint64_t) override { return 0; }
    void KeyGone(uint64_t) override {}
    static bool Stands(const std::string& path) {
        std::error_code error;
        return fs::exists(fs::symlink_status(path, error));
    }
    std::set<std::string> open;
    std::vector<std::string> outOfOrder;
    int noted = 0;
};
}  // namespace

// A marked name is in the program's log before it appears beside the photo and leaves the log
// only once it is gone, however the new content ends; a hidden name without the mark is never
// logged, as a clean-up would never take it.
TEST(ReplacementFile, MarkedNamesAreLoggedBeforeTheyAppearUntilTheyGo) {
    enum class End { kCommit, kDiscard, kFreeName };
    struct Case {
        const char* what;
        platform::ReplacementOptions options;
        End end;
        bool logged;
    };
    const std::vector<Case> cases{
        {"named, committed", {.hiddenPrefix = platform::kSaveHiddenPrefix}, End::kCommit, true},
        {"named, discarded", {.hiddenPrefix = platform::kSaveHiddenPrefix}, End::kDiscard, true},
        {"named, under a free name", {.hiddenPrefix = platform::kCopyHiddenPrefix}, End::kFreeName, true},
        {"unnamed, committed", {.hiddenPrefix = platform::kTurnHiddenPrefix, .unnamed = true}, End::kCommit, true},
        {"without the mark", {}, End::kCommit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = testenv::MakeTempFolder();
        const std::string target = folder + "/photo.jpg";
        ASSERT_TRUE(testenv::WriteFile(target, "old"));
        MarkedNameProbe probe;
        {
            platform::ReplacementFile file(target, c.options);
            ASSERT_TRUE(file.Create());
            ASSERT_TRUE(file.Write("new", 3));
            if (!file.TemporaryPath().empty() && c.logged) {
                EXPECT_TRUE(probe.open.contains(file.TemporaryPath())) << "a marked name stands unlogged";
            }
            if (c.end == End::kCommit) {
                EXPECT_TRUE(file.Commit());
            } else if (c.end == End::kFreeName) {
                EXPECT_EQ(file.CommitWithoutReplacing(folder + "/free.jpg"), 0);
            }
        }
        EXPECT_EQ(probe.noted > 0, c.logged);
        EXPECT_EQ(probe.open, std::set<std::string>{});
        EXPECT_EQ(probe.outOfOrder, std::vector<std::string>{});
        EXPECT_EQ(EntriesIn(folder), c.end == End::kFreeName ? 2u : 1u);
    }
}
