#include "core/files/MarkedFileJournal.h"
#include "core/files/RunFolderRemoval.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/FolderHold.h"
#include "platform/MarkedNameLog.h"
#include "platform/Paths.h"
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
    EXPECT_EQ(RemoveLeftJournals(), 1);
    for (const Case& c : cases) {
        std::error_code error;
        EXPECT_EQ(!fs::exists(fs::symlink_status(folder + "/" + c.name, error)), c.removed) << c.name;
    }
    EXPECT_EQ(testenv::ReadFile(folder + "/linked.jpg"), "the user's");
    EXPECT_FALSE(fs::exists(*run));
}

// A key of names (a walk's) that a killed run left noted is known to the clean-up that judges
// those names, even once the start has removed the run's folder, until that clean-up forgets it;
// a key noted gone, or of a run still at work, is not.
TEST(MarkedFileJournal, AKilledRunsKeyOutlivesItsRunFolderUntilItIsForgotten) {
    constexpr uint64_t kLeft = 0x1111222233334444u, kDone = 0x5555666677778888u;
    const auto known = [](uint64_t key) {
        const std::vector<uint64_t> keys = LeftNameKeys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    fs::create_directories(MarkedFileJournalPlace());
    platform::FolderHold hold;
    const std::optional<std::string> run = MakeRunFolderIn(MarkedFileJournalPlace(), kJournalRunPrefix, hold);
    ASSERT_TRUE(run);
    const std::string records = std::string("k1111222233334444") + '\0' + "k5555666677778888" + '\0' +
                                "x5555666677778888" + '\0';
    ASSERT_TRUE(testenv::WriteFile(*run + "/" + kMarkedFileJournal, records));
    EXPECT_FALSE(known(kLeft)) << "a run still at work";

    hold.Release();  // as a kill lets go
    EXPECT_TRUE(known(kLeft));
    EXPECT_FALSE(known(kDone));
    RemoveLeftJournals();
    EXPECT_FALSE(fs::exists(*run));
    EXPECT_TRUE(known(kLeft)) << "the start removed the run's folder before the Protector's clean-up";
    ForgetLeftNameKeys({kLeft});
    EXPECT_FALSE(known(kLeft));
}

namespace {

// Records the journal's calls on its disk, each with whether a marked name stood in `folder`
// when it was made.
struct DiskCallProbe {
    struct Call {
        char kind;  // 'w' write, 'f' flush
        int fd;
        bool nameStood;
    };
    explicit DiskCallProbe(std::string watched, int failWith = 0, char failing = 0) : folder(std::move(watched)) {
        SetJournalDiskCalls({.write = [this, failWith, failing](int fd, const void* bytes, size_t length) -> ssize_t {
                                 calls.push_back({'w', fd, NameStands()});
                                 // Half the record reaches the file, then the disk is full.
                                 if (failing == 'w' && ++writes > 1) {
                                     errno = failWith;
                                     return -1;
                                 }
                                 return ::write(fd, bytes, failing == 'w' ? length / 2 : length);
                             },
                             .flush = [this, failWith, failing](int fd) {
                                 calls.push_back({'f', fd, NameStands()});
                                 if (failing == 'f') {
                                     errno = failWith;
                                     return -1;
                                 }
                                 return ::fdatasync(fd);
                             }});
    }
    ~DiskCallProbe() { SetJournalDiskCalls({}); }
    bool NameStands() const {
        for (const auto& entry : fs::directory_iterator(folder))
            if (platform::HasReplacementMark(entry.path().filename().string()))
                return true;
        return false;
    }
    std::string folder;
    std::vector<Call> calls;
    int writes = 0;
};

std::string JournalBytes() {
    return testenv::ReadFile(MarkedFileJournalFolder() + "/" + kMarkedFileJournal);
}

}  // namespace

// A marked name appears only once the record naming it is written and flushed: a power cut at
// any moment after it shows leaves the record that makes it the suite's. The journal lies in
// the user's state folder, which a restart keeps, never in the temp folder (often a tmpfs).
TEST(MarkedFileJournal, ARecordIsOnTheDiskBeforeItsNameAppearsAndOutlivesARestart) {
    KeepMarkedFileJournal();
    const std::string folder = testenv::MakeHomeFolder("Pictures/Order");
    std::string path;
    {
        DiskCallProbe probe(folder);
        const int fd = platform::CreateMarkedFile(folder, platform::kSaveHiddenPrefix, path);
        ASSERT_GE(fd, 0);
        close(fd);
        ASSERT_FALSE(probe.calls.empty());
        for (const auto& call : probe.calls) EXPECT_FALSE(call.nameStood) << call.kind;
        // The last write is the record; a flush of that same file comes after it.
        const auto lastWrite = std::find_if(probe.calls.rbegin(), probe.calls.rend(),
                                            [](const auto& call) { return call.kind == 'w'; });
        ASSERT_NE(lastWrite, probe.calls.rend());
        EXPECT_TRUE(std::any_of(probe.calls.rbegin(), lastWrite, [&](const auto& call) {
            return call.kind == 'f' && call.fd == lastWrite->fd;
        })) << "the record was not flushed before the name appeared";
    }
    EXPECT_NE(JournalBytes().find("+" + path + std::string(1, '\0')), std::string::npos);

    const std::string journal = MarkedFileJournalFolder();
    EXPECT_TRUE(journal.starts_with(std::string(std::getenv("HOME")) + "/.local/state/mnemora/")) << journal;
    for (const std::string& temp : platform::TempFolderPlaces())
        EXPECT_FALSE(journal.starts_with(temp)) << journal;
    unlink(path.c_str());
    platform::NoteMarkedNameGone(path);
}

// A record that cannot be written or flushed stops the step with the system's cause: no name
// is made without its record, and the journal takes the next record whole.
TEST(MarkedFileJournal, ARecordThatCannotReachTheDiskStopsTheNameWithItsCause) {
    KeepMarkedFileJournal();
    const std::string folder = testenv::MakeHomeFolder("Pictures/Full");
    for (const auto& [failing, error] : std::vector<std::pair<char, int>>{{'w', ENOSPC}, {'f', EIO}}) {
        SCOPED_TRACE(failing);
        std::string path;
        {
            DiskCallProbe probe(folder, error, failing);
            errno = 0;
            EXPECT_EQ(platform::CreateMarkedFile(folder, platform::kCopyHiddenPrefix, path), -1);
            EXPECT_EQ(errno, error);
            EXPECT_FALSE(probe.NameStands());
        }
        const int fd = platform::CreateMarkedFile(folder, platform::kCopyHiddenPrefix, path);
        ASSERT_GE(fd, 0);
        close(fd);
        const std::string bytes = JournalBytes();
        EXPECT_EQ(bytes.substr(bytes.size() - path.size() - 2), "+" + path + std::string(1, '\0'));
        const size_t last = bytes.size() - path.size() - 2;
        EXPECT_TRUE(last == 0 || bytes[last - 1] == '\0') << "a cut record is left in the journal";
        unlink(path.c_str());
        platform::NoteMarkedNameGone(path);
    }
}

// A program at work holds its journal's run folder: another start's clean-up leaves its marked
// file and its journal alone.
TEST(MarkedFileJournal, TheJournalOfAProgramAtWorkIsLeftToIt) {
    KeepMarkedFileJournal();
    const std::string folder = testenv::MakeHomeFolder("Pictures/AtWork");
    std::string path;
    const int fd = platform::CreateMarkedFile(folder, platform::kSaveHiddenPrefix, path);
    ASSERT_GE(fd, 0);
    close(fd);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(RemoveLeftJournals() == 0 ? 0 : 1);  // another program's start
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(fs::exists(MarkedFileJournalFolder() + "/" + kMarkedFileJournal));
    unlink(path.c_str());
    platform::NoteMarkedNameGone(path);
}

// The journal's clean-up takes only this user's files: another user's file under a marked name
// that a journal names stays.
TEST(MarkedFileJournal, AnotherUsersFileAJournalNamesStays) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const std::string folder = testenv::MakeHomeFolder("Pictures/Shared");
    const std::string theirs = folder + "/.mnemora-copy-Their1";
    ASSERT_TRUE(testenv::WriteFile(theirs, "their file"));
    ASSERT_EQ(lchown(theirs.c_str(), 65534, 65534), 0);
    fs::create_directories(MarkedFileJournalPlace());
    fs::create_directories(MarkedFileJournalPlace());
    platform::FolderHold hold;
    const std::optional<std::string> run = MakeRunFolderIn(MarkedFileJournalPlace(), kJournalRunPrefix, hold);
    ASSERT_TRUE(run);
    ASSERT_TRUE(testenv::WriteFile(*run + "/" + kMarkedFileJournal, "+" + theirs + std::string(1, '\0')));
    hold.Release();

    EXPECT_EQ(RemoveLeftJournals(), 1);
    EXPECT_EQ(testenv::ReadFile(theirs), "their file");
}
