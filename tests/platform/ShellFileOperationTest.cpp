#include "platform/ShellFileOperation.h"
#include "platform/MarkedNameLog.h"
#include "platform/UnnamedFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tests/common/FileSizeLimit.h"
#include "tests/common/OtherFileSystemFolder.h"
#include "tests/common/TestEnvironment.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Answers the questions from a script and records what was asked.
struct CScript {
    std::deque<FileOpAnswer> answers;
    std::vector<FileOpQuestion> asked;
    FileOpAsker Asker() {
        return [this](const FileOpQuestion& q) {
            asked.push_back(q);
            if (answers.empty())
                return FileOpAnswer::Cancel;
            const FileOpAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

FileOpRequest Request(unsigned function, std::vector<std::string> sources,
                      std::vector<std::string> targets, FILEOP_FLAGS flags) {
    FileOpRequest r;
    r.function = function;
    r.sources = std::move(sources);
    r.targets = std::move(targets);
    r.flags = flags;
    return r;
}

}  // namespace

TEST(ShellFileOperationTest, ReplaceQuestionsFollowTheAnswers) {
    struct Case {
        std::vector<FileOpAnswer> answers;
        std::string replaced;  // which of a, b, c hold the new text afterwards
        int code;
        bool aborted;
        size_t asked;
    } cases[] = {
        {{FileOpAnswer::Yes, FileOpAnswer::Yes, FileOpAnswer::Yes}, "abc", kFileOpOk, false, 3},
        {{FileOpAnswer::No, FileOpAnswer::Yes, FileOpAnswer::No}, "b", kFileOpOk, true, 3},
        {{FileOpAnswer::YesToAll}, "abc", kFileOpOk, false, 1},
        {{FileOpAnswer::Yes, FileOpAnswer::Cancel}, "a", kFileOpCancelled, true, 2},
    };
    for (const Case& c : cases) {
        const std::string from = testenv::MakeTempFolder("from");
        const std::string to = testenv::MakeTempFolder("to");
        std::vector<std::string> sources;
        for (const char* name : {"a", "b", "c"}) {
            testenv::WriteFile(from + "/" + name, "new");
            testenv::WriteFile(to + "/" + name, "old");
            sources.push_back(from + "/" + name);
        }
        CScript script;
        script.answers.assign(c.answers.begin(), c.answers.end());
        FileOpRequest r = Request(FO_COPY, sources, {to}, 0);
        r.asker = script.Asker();
        const FileOpResult result = RunFileOperation(r);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.anyAborted, c.aborted);
        EXPECT_EQ(script.asked.size(), c.asked);
        std::string replaced;
        for (const char* name : {"a", "b", "c"})
            if (testenv::ReadFile(to + "/" + name) == "new")
                replaced += name;
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(script.asked[0].target, to + "/a");
        EXPECT_EQ(script.asked[0].source, from + "/a");
    }
}

TEST(ShellFileOperationTest, NoConfirmationReplacesAndNoAskerReplacesNothing) {
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/src", "new");
    testenv::WriteFile(dir + "/dst", "old");
    FileOpResult result = RunFileOperation(Request(FO_COPY, {dir + "/src"}, {dir + "/dst"}, 0));
    EXPECT_EQ(result.code, kFileOpCancelled);
    EXPECT_EQ(testenv::ReadFile(dir + "/dst"), "old");
    result = RunFileOperation(Request(FO_MOVE, {dir + "/src"}, {dir + "/dst"}, FOF_NOCONFIRMATION));
    EXPECT_EQ(result.code, kFileOpOk);
    EXPECT_EQ(testenv::ReadFile(dir + "/dst"), "new");
    EXPECT_FALSE(fs::exists(dir + "/src"));
}

TEST(ShellFileOperationTest, CollisionsGetNewNamesWithMappings) {
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/photo.jpg", "p");
    // A copy onto itself always gets a new name; the second one takes the next free name.
    for (const char* expected : {"Copy of photo.jpg", "Copy (2) of photo.jpg"}) {
        const FileOpResult result =
            RunFileOperation(Request(FO_COPY, {dir + "/photo.jpg"}, {dir + "/photo.jpg"},
                                     FOF_MULTIDESTFILES | FOF_WANTMAPPINGHANDLE));
        ASSERT_EQ(result.code, kFileOpOk);
        ASSERT_EQ(result.mappings.size(), 1u);
        EXPECT_EQ(result.mappings[0].first, dir + "/photo.jpg");
        EXPECT_EQ(result.mappings[0].second, dir + "/" + expected);
        EXPECT_EQ(testenv::ReadFile(dir + "/" + expected), "p");
    }
    // A move with rename on collision keeps both; without the mapping flag no pairs.
    const std::string other = testenv::MakeTempFolder();
    testenv::WriteFile(other + "/photo.jpg", "q");
    const FileOpResult moved =
        RunFileOperation(Request(FO_MOVE, {other + "/photo.jpg"}, {dir}, FOF_RENAMEONCOLLISION));
    EXPECT_EQ(moved.code, kFileOpOk);
    EXPECT_TRUE(moved.mappings.empty());
    EXPECT_EQ(testenv::ReadFile(dir + "/Copy (3) of photo.jpg"), "q");
    EXPECT_EQ(testenv::ReadFile(dir + "/photo.jpg"), "p");
}

TEST(ShellFileOperationTest, FoldersCopyWholeAndMergeButNeverIntoThemselves) {
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/album/a.jpg", "a");
    testenv::WriteFile(dir + "/album/sub/b.jpg", "b");
    testenv::WriteFile(dir + "/target/album/c.jpg", "c");
    FileOpResult result =
        RunFileOperation(Request(FO_COPY, {dir + "/album"}, {dir + "/target"}, 0));
    EXPECT_EQ(result.code, kFileOpOk);
    EXPECT_EQ(testenv::ReadFile(dir + "/target/album/sub/b.jpg"), "b");
    EXPECT_EQ(testenv::ReadFile(dir + "/target/album/c.jpg"), "c");
    result = RunFileOperation(Request(FO_MOVE, {dir + "/album"}, {dir + "/album/sub"}, 0));
    EXPECT_EQ(result.code, kFileOpDestinationInsideSource);
    EXPECT_TRUE(fs::exists(dir + "/album/a.jpg"));
    result = RunFileOperation(Request(FO_COPY, {dir + "/missing"}, {dir + "/target"}, 0));
    EXPECT_EQ(result.code, kFileOpSourceMissing);
    result = RunFileOperation(Request(FO_COPY, {dir + "/album"}, {"a", "b"}, FOF_MULTIDESTFILES));
    EXPECT_EQ(result.code, kFileOpInvalidParameter);
}

TEST(ShellFileOperationTest, RenameRefusesAnExistingName) {
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/a", "a");
    testenv::WriteFile(dir + "/b", "b");
    EXPECT_EQ(RunFileOperation(Request(FO_RENAME, {dir + "/a"}, {dir + "/b"}, FOF_SILENT)).code,
              kFileOpTargetExists);
    EXPECT_EQ(RunFileOperation(Request(FO_RENAME, {dir + "/a"}, {dir + "/c"}, FOF_SILENT)).code,
              kFileOpOk);
    EXPECT_EQ(testenv::ReadFile(dir + "/c"), "a");
    EXPECT_EQ(testenv::ReadFile(dir + "/b"), "b");
}

TEST(ShellFileOperationTest, DeletesGoToTheTrashWhenTheyMayBeUndone) {
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/keep.jpg", "k");
    testenv::WriteFile(dir + "/trash.jpg", "t");
    testenv::WriteFile(dir + "/gone.jpg", "g");
    CScript script;
    script.answers = {FileOpAnswer::No, FileOpAnswer::Yes};
    FileOpRequest r = Request(FO_DELETE, {dir + "/keep.jpg"}, {}, FOF_ALLOWUNDO);
    r.asker = script.Asker();
    FileOpResult result = RunFileOperation(r);
    EXPECT_EQ(result.code, kFileOpCancelled);
    EXPECT_TRUE(result.anyAborted);
    EXPECT_TRUE(fs::exists(dir + "/keep.jpg"));

    r.sources = {dir + "/trash.jpg"};
    result = RunFileOperation(r);
    EXPECT_EQ(result.code, kFileOpOk);
    ASSERT_EQ(script.asked.size(), 2u);
    EXPECT_TRUE(script.asked[1].toTrash);
    EXPECT_FALSE(fs::exists(dir + "/trash.jpg"));
    const std::string trash = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/trash.jpg";
    EXPECT_EQ(testenv::ReadFile(trash), "t");

    result = RunFileOperation(Request(FO_DELETE, {dir + "/gone.jpg"}, {}, FOF_NOCONFIRMATION));
    EXPECT_EQ(result.code, kFileOpOk);
    EXPECT_FALSE(fs::exists(dir + "/gone.jpg"));
}

TEST(ShellFileOperationTest, TheTrashOfANewAccountIsMadeInTheDataFolder) {
    // A new account has no data folder yet; the Trash still goes there, never beside the
    // working directory.
    const std::string data = std::getenv("XDG_DATA_HOME");
    fs::remove_all(data);
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/old.jpg", "o");
    const FileOpResult result =
        RunFileOperation(Request(FO_DELETE, {dir + "/old.jpg"}, {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION));
    EXPECT_EQ(result.code, kFileOpOk);
    EXPECT_EQ(testenv::ReadFile(data + "/Trash/files/old.jpg"), "o");
    EXPECT_FALSE(fs::exists(fs::current_path() / "files" / "old.jpg"));
}

TEST(ShellFileOperationTest, NeverDeletesTheHomeFolderOrTheRoot) {
    for (const std::string& path : {std::string(std::getenv("HOME")), std::string("/")}) {
        const FileOpResult result =
            RunFileOperation(Request(FO_DELETE, {path}, {}, FOF_NOCONFIRMATION));
        EXPECT_EQ(result.code, kFileOpAccessDenied) << path;
        EXPECT_TRUE(fs::exists(path));
    }
}

TEST(ShellFileOperationTest, ProgressSeesEveryItemAndCanCancel) {
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/a", "a");
    testenv::WriteFile(dir + "/b", "b");
    std::vector<std::string> seen;
    FileOpRequest r = Request(FO_COPY, {dir + "/a", dir + "/b"}, {dir + "/out"}, 0);
    fs::create_directory(dir + "/out");
    r.progress = [&](const std::string& item, size_t, size_t total) {
        seen.push_back(item);
        EXPECT_EQ(total, 2u);
        return item != dir + "/b";
    };
    const FileOpResult result = RunFileOperation(r);
    EXPECT_EQ(result.code, kFileOpCancelled);
    EXPECT_TRUE(result.anyAborted);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(fs::exists(dir + "/out/a"));
    EXPECT_FALSE(fs::exists(dir + "/out/b"));
    // Silent operations show no progress.
    r.flags = FOF_SILENT | FOF_NOCONFIRMATION;
    seen.clear();
    EXPECT_EQ(RunFileOperation(r).code, kFileOpOk);
    EXPECT_TRUE(seen.empty());
}

namespace {

// Moves from a memory card: a folder on another file system than the album's.
class MoveFromCardTest : public testing::Test {
protected:
    void SetUp() override {
        if (card.Path().empty())
            GTEST_SKIP() << "no second file system (/dev/shm) here";
    }
    const std::string to = testenv::MakeTempFolder("album");
    const testenv::OtherFileSystemFolder card{to};
};

}  // namespace

TEST_F(MoveFromCardTest, AMoveToAnotherFileSystemRemovesTheSourceOnlyAfterItsCopySucceeded) {
    const std::string photo = testenv::PatternBytes(64 * 1024, 'p');
    ASSERT_TRUE(testenv::WriteFile(card.Path() + "/photo.jpg", photo));
    {
        // The disk fills up during the copy: the only copy of the photo stays on the card.
        testenv::FileSizeLimit full(4096);
        ASSERT_TRUE(full.Active());
        const FileOpResult result =
            RunFileOperation(Request(FO_MOVE, {card.Path() + "/photo.jpg"}, {to}, FOF_NOCONFIRMATION));
        EXPECT_EQ(result.code, kFileOpFailed);
    }
    EXPECT_EQ(testenv::ReadFile(card.Path() + "/photo.jpg"), photo);
    EXPECT_FALSE(fs::exists(to + "/photo.jpg"));
    EXPECT_TRUE(fs::is_empty(to)) << "no half-written copy is left behind";

    const FileOpResult result =
        RunFileOperation(Request(FO_MOVE, {card.Path() + "/photo.jpg"}, {to}, FOF_NOCONFIRMATION));
    EXPECT_EQ(result.code, kFileOpOk);
    EXPECT_EQ(testenv::ReadFile(to + "/photo.jpg"), photo);
    EXPECT_FALSE(fs::exists(card.Path() + "/photo.jpg"));
}

// A copy found unlike its source when the sources are removed (here cut short between its
// check and its flush, as a failing disk or another program could) keeps its source: only the
// items whose copies still match leave the card.
TEST_F(MoveFromCardTest, AMoveKeepsASourceWhoseCopyNoLongerMatchesIt) {
    const std::string a = testenv::PatternBytes(8 * 1024, 'a');
    ASSERT_TRUE(testenv::WriteFile(card.Path() + "/a.jpg", a));
    ASSERT_TRUE(testenv::WriteFile(card.Path() + "/b.jpg", "b"));
    FileOpRequest request =
        Request(FO_MOVE, {card.Path() + "/a.jpg", card.Path() + "/b.jpg"}, {to}, FOF_NOCONFIRMATION);
    struct Seam {
        ~Seam() { platform::SetFlushBeforeName({}); }
    } seam;
    platform::SetFlushBeforeName([&](int fd) {
        struct stat copy {};
        if (fstat(fd, &copy) == 0 && copy.st_size == static_cast<off_t>(a.size()) && ftruncate(fd, 100) != 0)
            return -1;
        return ::fdatasync(fd);
    });
    EXPECT_EQ(RunFileOperation(request).code, kFileOpFailed);
    EXPECT_EQ(testenv::ReadFile(card.Path() + "/a.jpg"), a);
    EXPECT_FALSE(fs::exists(card.Path() + "/b.jpg"));
    EXPECT_EQ(testenv::ReadFile(to + "/b.jpg"), "b");
}

// A folder whose copy fails halfway (the disk fills up at its last file) stays whole on the
// card: none of the files already copied leaves it.
TEST_F(MoveFromCardTest, AFolderMoveThatFailsHalfwayRemovesNothingFromTheCard) {
    const std::string trip = card.Path() + "/trip";
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"})
        ASSERT_TRUE(testenv::WriteFile(trip + "/" + name, name));
    // The file listed last becomes too large to copy: everything listed before it is copied.
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(trip))
        listed.push_back(entry.path().filename().string());
    ASSERT_TRUE(testenv::WriteFile(trip + "/" + listed.back(), testenv::PatternBytes(64 * 1024, 'l')));
    {
        testenv::FileSizeLimit full(16 * 1024);
        ASSERT_TRUE(full.Active());
        EXPECT_EQ(RunFileOperation(Request(FO_MOVE, {trip}, {to}, FOF_NOCONFIRMATION)).code, kFileOpFailed);
    }
    ASSERT_TRUE(fs::exists(to + "/trip/" + listed.front())) << "the copy failed only halfway";
    for (const std::string& name : listed)
        EXPECT_TRUE(fs::exists(trip + "/" + name)) << name;
}

// A copy killed halfway (here by the disk quota's signal, as a crash or a power cut would stop
// it) leaves nothing in the album: no cut-short photo under its name, no stray scratch file.
TEST(ShellFileOperationTest, ACopyKilledHalfwayLeavesNothingInTheFolder) {
    // Where the file system makes no files without a name, the copy has a marked name, which the
    // program's journal names for the next start: nothing else.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "unnamed files refused" : "unnamed files");
        const std::string from = testenv::MakeTempFolder("card");
        const std::string to = testenv::MakeTempFolder("album");
        ASSERT_TRUE(testenv::WriteFile(from + "/photo.jpg", testenv::PatternBytes(256 * 1024, 'p')));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::RefuseUnnamedFiles(refused);
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 64 * 1024;
            setrlimit(RLIMIT_FSIZE, &small);
            RunFileOperation(Request(FO_COPY, {from + "/photo.jpg"}, {to}, FOF_NOCONFIRMATION));
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not stopped halfway";
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(to)) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left.size(), refused ? 1u : 0u);
        for (const std::string& name : left) EXPECT_TRUE(platform::HasReplacementMark(name)) << name;
    }
}

// A copy is on the disk before it takes its name, a copy without a name as a scratch copy on a
// file system without such files: a power cut after the name appears leaves the whole photo
// under it, never a cut-short one. A copy that cannot be put on the disk takes no name.
TEST(ShellFileOperationTest, ACopyIsOnTheDiskBeforeItTakesItsName) {
    const std::string from = testenv::MakeTempFolder("card");
    const std::string bytes = testenv::PatternBytes(256 * 1024, 'p');
    ASSERT_TRUE(testenv::WriteFile(from + "/photo.jpg", bytes));
    struct Seams {
        ~Seams() {
            platform::SetFlushBeforeName({});
            platform::RefuseUnnamedFiles(false);
        }
    } seams;
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "unnamed files refused" : "unnamed files");
        platform::RefuseUnnamedFiles(refused);
        struct Flush {
            bool nameStood;
            off_t size;
        };
        std::vector<Flush> flushes;
        std::string to = testenv::MakeTempFolder("album");
        platform::SetFlushBeforeName([&](int fd) {
            struct stat info {};
            fstat(fd, &info);
            flushes.push_back({fs::exists(to + "/photo.jpg"), info.st_size});
            return ::fdatasync(fd);
        });
        RunFileOperation(Request(FO_COPY, {from + "/photo.jpg"}, {to}, FOF_NOCONFIRMATION));
        ASSERT_EQ(flushes.size(), 1u) << "the copy took its name without a flush";
        EXPECT_FALSE(flushes[0].nameStood);
        EXPECT_EQ(flushes[0].size, static_cast<off_t>(bytes.size()));
        EXPECT_TRUE(testenv::ReadFile(to + "/photo.jpg") == bytes);

        to = testenv::MakeTempFolder("album");
        platform::SetFlushBeforeName([](int) {
            errno = EIO;
            return -1;
        });
        RunFileOperation(Request(FO_COPY, {from + "/photo.jpg"}, {to}, FOF_NOCONFIRMATION));
        EXPECT_TRUE(fs::is_empty(to)) << "a copy that is not on the disk took a name";
    }
}

namespace {

// How many files without a name this process holds open in `folder`: copies not yet named.
int UnnamedFilesOpenIn(const std::string& folder) {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        const std::string link = fs::read_symlink(entry.path(), ec).string();
        if (!ec && link.rfind(folder + "/#", 0) == 0)
            ++count;
    }
    return count;
}

// Five photos of 64 KiB in `from`, each of its own bytes; fewer where one could not be written.
std::vector<std::string> FiveCopiesToMake(const std::string& from) {
    std::vector<std::string> sources;
    for (const char* name : {"a", "b", "c", "d", "e"})
        if (testenv::WriteFile(from + "/" + name, testenv::PatternBytes(64 * 1024, name[0])))
            sources.push_back(from + "/" + name);
    return sources;
}

// The flush seam goes back to the plain flush when the test ends, however it ends.
struct FlushSeamReset {
    ~FlushSeamReset() { platform::SetFlushBeforeName({}); }
};

}  // namespace

// While one copy is put on the disk the next one is written: a drop of many photos costs what
// the disk takes, not the disk's time and the copying's one after the other. The names still
// come in order, each after its own flush, and a flush that fails stops the copy there: the
// photos before it have their names, none after it does, and nothing without a name is left.
TEST(ShellFileOperationTest, TheNextCopyIsWrittenWhileTheLastIsPutOnTheDisk) {
    const std::string from = testenv::MakeTempFolder("card");
    const std::vector<std::string> sources = FiveCopiesToMake(from);
    ASSERT_EQ(sources.size(), 5u);
    FlushSeamReset seam;

    std::string to = testenv::MakeTempFolder("album");
    std::atomic<bool> overlapped{false};
    std::atomic<int> calls{0};
    platform::SetFlushBeforeName([&](int fd) {
        if (calls++ == 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!overlapped && std::chrono::steady_clock::now() < deadline) {
                overlapped = UnnamedFilesOpenIn(to) >= 2;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return ::fdatasync(fd);
    });
    EXPECT_EQ(RunFileOperation(Request(FO_COPY, sources, {to}, FOF_NOCONFIRMATION)).code, kFileOpOk);
    EXPECT_TRUE(overlapped) << "the next copy waited for the last one's flush";
    for (const std::string& source : sources)
        EXPECT_EQ(testenv::ReadFile(to + "/" + fs::path(source).filename().string()), testenv::ReadFile(source));

    // The third photo's flush fails (it is the one a byte longer), whichever flush ends first.
    ASSERT_TRUE(testenv::WriteFile(from + "/c", testenv::PatternBytes(64 * 1024 + 1, 'c')));
    to = testenv::MakeTempFolder("album");
    platform::SetFlushBeforeName([&](int fd) {
        struct stat copy {};
        if (fstat(fd, &copy) == 0 && copy.st_size == 64 * 1024 + 1) {
            errno = EIO;
            return -1;
        }
        return ::fdatasync(fd);
    });
    EXPECT_EQ(RunFileOperation(Request(FO_COPY, sources, {to}, FOF_NOCONFIRMATION)).code, kFileOpFailed);
    std::vector<std::string> named;
    for (const auto& entry : fs::directory_iterator(to)) named.push_back(entry.path().filename().string());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(UnnamedFilesOpenIn(to), 0);
}

// Several copies go to the disk at once: flushes that wait together share the disk's
// confirmation, where one after the other each waited for its own. Each copy still takes its
// name with its own bytes.
TEST(ShellFileOperationTest, SeveralCopiesArePutOnTheDiskAtOnce) {
    const std::string from = testenv::MakeTempFolder("card");
    const std::vector<std::string> sources = FiveCopiesToMake(from);
    ASSERT_EQ(sources.size(), 5u);
    FlushSeamReset seam;
    std::mutex mutex;
    std::condition_variable changed;
    int underWay = 0;
    bool together = false, gaveUp = false;
    // The first flush waits for a second one to begin; a queue that flushes one file at a time
    // never begins it, and the wait ends at its deadline.
    platform::SetFlushBeforeName([&](int fd) {
        {
            std::unique_lock lock(mutex);
            together = together || ++underWay >= 2;
            changed.notify_all();
            if (!gaveUp && !changed.wait_for(lock, std::chrono::seconds(10), [&] { return together; }))
                gaveUp = true;
            --underWay;
        }
        return ::fdatasync(fd);
    });
    const std::string to = testenv::MakeTempFolder("album");
    EXPECT_EQ(RunFileOperation(Request(FO_COPY, sources, {to}, FOF_NOCONFIRMATION)).code, kFileOpOk);
    EXPECT_TRUE(together) << "each flush began only once the one before it was over";
    for (const std::string& source : sources)
        EXPECT_EQ(testenv::ReadFile(to + "/" + fs::path(source).filename().string()), testenv::ReadFile(source));
}

// Two photos of one name from two folders: the second still finds the first in its place and
// asks, though the first may not have its name yet when the second is reached.
TEST(ShellFileOperationTest, ASecondPhotoOfTheSameNameAsksToReplaceTheFirst) {
    const std::string first = testenv::MakeTempFolder("card1");
    const std::string second = testenv::MakeTempFolder("card2");
    const std::string to = testenv::MakeTempFolder("album");
    ASSERT_TRUE(testenv::WriteFile(first + "/IMG_0001.JPG", "first"));
    ASSERT_TRUE(testenv::WriteFile(second + "/IMG_0001.JPG", "second"));
    for (const FileOpAnswer answer : {FileOpAnswer::No, FileOpAnswer::Yes}) {
        fs::remove(to + "/IMG_0001.JPG");
        CScript script;
        script.answers = {answer};
        FileOpRequest r = Request(FO_COPY, {first + "/IMG_0001.JPG", second + "/IMG_0001.JPG"}, {to}, 0);
        r.asker = script.Asker();
        EXPECT_EQ(RunFileOperation(r).code, kFileOpOk);
        ASSERT_EQ(script.asked.size(), 1u);
        EXPECT_EQ(testenv::ReadFile(to + "/IMG_0001.JPG"), answer == FileOpAnswer::Yes ? "second" : "first");
    }
}

// A pipe or device named like a photo is skipped and named; every regular file around it is
// copied, and a move leaves the special file (with its folder) where it was.
TEST(ShellFileOperationTest, SpecialFilesAreSkippedAndNamedWhileEverythingElseIsCopied) {
    const std::string dir = testenv::MakeTempFolder();
    const testenv::OtherFileSystemFolder card(dir);
    struct Case {
        unsigned function;
        std::string from;
    } cases[] = {{FO_COPY, dir + "/from"}, {FO_MOVE, card.Path().empty() ? "" : card.Path() + "/from"}};
    for (const Case& c : cases) {
        if (c.from.empty())
            continue;  // no second file system: a move there cannot be tried
        const std::string album = c.from + "/album";
        const std::string to = testenv::MakeTempFolder("to");
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "sub/d.jpg", "sub/e.jpg"})
            ASSERT_TRUE(testenv::WriteFile(album + "/" + name, name));
        ASSERT_EQ(mkfifo((album + "/pipe.jpg").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo((album + "/sub/fifo.jpg").c_str(), 0600), 0);
        const FileOpResult result = RunFileOperation(Request(c.function, {album}, {to}, FOF_NOCONFIRMATION));
        EXPECT_EQ(result.code, kFileOpOk) << c.function;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "sub/d.jpg", "sub/e.jpg"})
            EXPECT_EQ(testenv::ReadFile(to + "/album/" + std::string(name)), name) << name;
        std::vector<std::string> skipped = result.skipped;
        std::sort(skipped.begin(), skipped.end());
        EXPECT_EQ(skipped, (std::vector<std::string>{album + "/pipe.jpg", album + "/sub/fifo.jpg"}));
        EXPECT_FALSE(fs::exists(to + "/album/pipe.jpg"));
        EXPECT_TRUE(fs::is_fifo(album + "/pipe.jpg"));
        EXPECT_TRUE(fs::is_fifo(album + "/sub/fifo.jpg"));
        EXPECT_EQ(fs::exists(album + "/a.jpg"), c.function == FO_COPY);
    }
}

// Asked to take no links, an operation skips and names every link it meets, given or inside a
// folder, whether it copies, renames a folder in place or copies it to another file system: the
// links stay where they were (with the folders that hold them), what they lead to is untouched,
// and nothing that arrives is a link.
TEST(ShellFileOperationTest, LinksAreSkippedAndNamedWhenNoneMayArrive) {
    const std::string dir = testenv::MakeTempFolder();
    const testenv::OtherFileSystemFolder card(dir);
    const std::string elsewhere = dir + "/elsewhere";
    ASSERT_TRUE(testenv::WriteFile(elsewhere + "/v10.jpg", "v10"));
    struct Case {
        const char* name;
        unsigned function;
        std::string base;
    } cases[] = {{"copy", FO_COPY, dir + "/copy"},
                 {"move in place", FO_MOVE, dir + "/move"},
                 {"move to another file system", FO_MOVE, card.Path().empty() ? "" : card.Path() + "/move"}};
    for (const Case& c : cases) {
        if (c.base.empty())
            continue;  // no second file system here
        SCOPED_TRACE(c.name);
        const std::string trip = c.base + "/trip";
        ASSERT_TRUE(testenv::WriteFile(trip + "/a.jpg", "a"));
        ASSERT_TRUE(testenv::WriteFile(trip + "/day/c.jpg", "c"));
        fs::create_symlink(elsewhere + "/v10.jpg", trip + "/b.jpg");
        fs::create_directory_symlink(elsewhere, trip + "/day/linked");
        fs::create_symlink(elsewhere + "/v10.jpg", c.base + "/lone.jpg");
        const std::string to = testenv::MakeTempFolder("to");
        FileOpRequest request = Request(c.function, {trip, c.base + "/lone.jpg"}, {to}, FOF_NOCONFIRMATION);
        request.skipLinks = true;
        const FileOpResult result = RunFileOperation(request);
        EXPECT_EQ(result.code, kFileOpOk);
        std::vector<std::string> skipped = result.skipped;
        std::sort(skipped.begin(), skipped.end());
        EXPECT_EQ(skipped, (std::vector<std::string>{c.base + "/lone.jpg", trip + "/b.jpg", trip + "/day/linked"}));
        EXPECT_EQ(testenv::ReadFile(to + "/trip/a.jpg"), "a");
        EXPECT_EQ(testenv::ReadFile(to + "/trip/day/c.jpg"), "c");
        for (const auto& entry : fs::recursive_directory_iterator(to))
            EXPECT_FALSE(entry.is_symlink()) << entry.path();
        EXPECT_TRUE(fs::is_symlink(trip + "/b.jpg"));
        EXPECT_TRUE(fs::is_symlink(trip + "/day/linked"));
        EXPECT_TRUE(fs::is_symlink(c.base + "/lone.jpg"));
        EXPECT_EQ(fs::exists(trip + "/a.jpg"), c.function == FO_COPY);
        EXPECT_EQ(testenv::ReadFile(elsewhere + "/v10.jpg"), "v10");
    }
}
