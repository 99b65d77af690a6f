#include "core/files/MarkedFileJournal.h"
#include "core/files/RunFolderRemoval.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

namespace {

// One call on the run disk (core/files/RunFolderDisk.h), by the path of what it was made on.
struct RunDiskCall {
    char kind;  // 'w' a write, 'f' a flush
    std::string path;
    size_t bytes = 0;
    std::vector<std::string> entries;  // a folder's flush: the names it put on the disk
};

std::string PathOfDescriptor(int fd) {
    char target[4096];
    const ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

// The first marked name a program gives beside a photo in `folder`, in a child process as a
// fresh program: its journal makes its run folder then. The child ends as a kill ends it, the
// name standing. Answers every call it made on the run disk, in order, and sets `marked`.
std::vector<RunDiskCall> FirstMarkedNameOfAFreshRun(const std::string& folder,
                                                    std::string& marked) {
    const std::string log = testenv::MakeTempFolder("disk-calls") + "/calls";
    const pid_t child = fork();
    if (child == 0) {
        const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const auto note = [logFd](const std::string& line) {
            (void)!::write(logFd, line.data(), line.size());
        };
        SetJournalDiskCalls(
            {.write =
                 [note](int fd, const void* bytes, size_t length) {
                     note("w " + std::to_string(length) + " " + PathOfDescriptor(fd) + "\n");
                     return ::write(fd, bytes, length);
                 },
             .flush =
                 [note](int fd) {
                     const std::string path = PathOfDescriptor(fd);
                     note("f 0 " + path + "\n");
                     std::error_code error;
                     if (fs::is_directory(path, error))
                         for (const auto& entry : fs::directory_iterator(path, error))
                             note("e 0 " + entry.path().string() + "\n");
                     return ::fdatasync(fd);
                 }});
        KeepMarkedFileJournal();
        std::string path;
        _exit(platform::CreateMarkedFile(folder, platform::kSaveHiddenPrefix, path) >= 0 ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child gave no marked name";
    for (const auto& entry : fs::directory_iterator(folder))
        if (platform::HasReplacementMark(entry.path().filename().string()))
            marked = entry.path().string();
    std::vector<RunDiskCall> calls;
    std::istringstream lines(testenv::ReadFile(log));
    for (std::string line; std::getline(lines, line);) {
        RunDiskCall call;
        std::istringstream fields(line);
        fields >> call.kind >> call.bytes;
        std::getline(fields >> std::ws, call.path);
        if (call.kind == 'e' && !calls.empty())
            calls.back().entries.push_back(call.path);
        else
            calls.push_back(call);
    }
    return calls;
}

// The run folder the calls made: the folder of its mark, or of the first thing written.
std::string RunFolderOf(const std::vector<RunDiskCall>& calls) {
    for (const RunDiskCall& call : calls)
        if (call.kind == 'w' &&
            fs::path(call.path).parent_path().filename().string().starts_with(kJournalRunPrefix))
            return fs::path(call.path).parent_path().string();
    return {};
}

// Where the first call on `path` of `kind` is, at or after `from`; calls.size() when none is.
size_t FirstCall(const std::vector<RunDiskCall>& calls, char kind, const std::string& path,
                 size_t from = 0) {
    for (size_t i = from; i < calls.size(); ++i)
        if (calls[i].kind == kind && calls[i].path == path)
            return i;
    return calls.size();
}

// Leaves of the run folder only what the calls put on the disk, as a power cut right then would:
// a name is there only when a flush of its folder found it, and a file holds what was written to
// it before its last flush.
void KeepOnlyWhatWasFlushed(const std::string& run, const std::vector<RunDiskCall>& calls) {
    const auto flushedName = [&](const std::string& path) {
        const std::string folder = fs::path(path).parent_path().string();
        return std::any_of(calls.begin(), calls.end(), [&](const RunDiskCall& call) {
            return call.kind == 'f' && call.path == folder &&
                   std::find(call.entries.begin(), call.entries.end(), path) != call.entries.end();
        });
    };
    if (!flushedName(run)) {
        fs::remove_all(run);
        return;
    }
    for (const auto& entry : fs::directory_iterator(run)) {
        const std::string file = entry.path().string();
        size_t written = 0, durable = 0;
        for (const RunDiskCall& call : calls) {
            if (call.path != file)
                continue;
            if (call.kind == 'w')
                written += call.bytes;
            else
                durable = written;
        }
        if (!flushedName(file))
            fs::remove(file);
        else
            fs::resize_file(file, durable);
    }
}

}  // namespace

// A run folder's mark is written and flushed, and its name and the folder's are on the disk,
// before anything else is kept in the folder: the journal's first record comes after all of it.
TEST(MarkedFileJournal, ARunFoldersMarkIsOnTheDiskBeforeTheFolderIsUsed) {
    const std::string folder = testenv::MakeHomeFolder("Pictures/FirstUse");
    std::string marked;
    const std::vector<RunDiskCall> calls = FirstMarkedNameOfAFreshRun(folder, marked);
    const std::string run = RunFolderOf(calls);
    ASSERT_FALSE(run.empty());
    const std::string mark = run + "/" + kRunFolderMark;
    const std::string journal = run + "/" + kMarkedFileJournal;
    const size_t markWritten = FirstCall(calls, 'w', mark);
    const size_t markFlushed = FirstCall(calls, 'f', mark, markWritten);
    const size_t folderFlushed = FirstCall(calls, 'f', run, markFlushed);
    const size_t placeFlushed =
        FirstCall(calls, 'f', fs::path(run).parent_path().string(), markFlushed);
    const size_t firstUse = FirstCall(calls, 'w', journal);
    ASSERT_LT(firstUse, calls.size()) << "the journal took no record";
    EXPECT_LT(markWritten, firstUse) << "the mark is written first";
    EXPECT_LT(markFlushed, firstUse) << "the mark is flushed before the folder is used";
    EXPECT_LT(folderFlushed, firstUse)
        << "the mark's name is on the disk before the folder is used";
    EXPECT_LT(placeFlushed, firstUse) << "the folder's name is on the disk before it is used";
    EXPECT_EQ(testenv::ReadFile(mark), kRunFolderMarkBytes);
    unlink(marked.c_str());
}

// A power cut right after a run made its run folder and named a file beside a photo: what the
// disk kept is still a run's folder by its mark, so the next start removes the file its journal
// names, and the folder.
TEST(MarkedFileJournal, ARunFolderCutRightAfterItWasMadeIsStillTheRunsAndItsMarkedFileGoes) {
    const std::string folder = testenv::MakeHomeFolder("Pictures/Cut");
    std::string marked;
    const std::vector<RunDiskCall> calls = FirstMarkedNameOfAFreshRun(folder, marked);
    ASSERT_FALSE(marked.empty());
    const std::string run = RunFolderOf(calls);
    ASSERT_FALSE(run.empty());
    KeepOnlyWhatWasFlushed(run, calls);

    RemoveLeftJournals();  // the next start's (the editor's: it clears only journals)
    EXPECT_FALSE(fs::exists(marked)) << "the cut run's marked file outlived the start";
    EXPECT_FALSE(fs::exists(run)) << "the cut run's folder was taken for the user's";
}
