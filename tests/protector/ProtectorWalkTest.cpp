#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/account/AccountRecord.h"
#include "core/files/LogFile.h"
#include "platform/Messages.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorWalk.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestEnvironment.h"
#include "tests/protector/WalkFixture.h"

#include <dirent.h>

namespace {

using namespace walktest;

// Keeps the names the walk sends as progress steps.
class ProgressWindow : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != platform::CUserMessageEvent::EventType())
            return QObject::event(event);
        auto* message = static_cast<platform::CUserMessageEvent*>(event);
        if (message->Message() == UM_PROGRESS_STEP)
            steps.push_back(reinterpret_cast<const char*>(message->LParam()));
        return true;
    }
    std::vector<std::string> steps;
};

TEST_F(ProtectorWalkTest, LogoutEnciphersPhotosOnlyAndLoginRestoresTheTreeByteForByte) {
    Put("a.jpg", "");
    Put("b.jpg", "0123456789");
    Put("song.mp3", PatternBytes(300, 'm'));
    Put("note.txt", "not a photo");
    Put("trip/c.TIF", PatternBytes(5000, 't'));
    Put("trip/day two/d.mov", PatternBytes(70000, 'v'));
    Put("trip/day two/e.X9K", PatternBytes(40, 'p'));
    const std::string outside = testenv::MakeTempFolder("outside") + "/linked.jpg";
    WriteFile(outside, "linked photo");
    fs::create_symlink(outside, Path("link.jpg"));
    fs::create_directory_symlink(fs::path(outside).parent_path(), Path("trip/linked folder"));
    const auto before = Snapshot(folder_);

    Walk(true);
    const auto locked = Snapshot(folder_);
    EXPECT_EQ(locked.at("a.jpg.ejp"), "");
    EXPECT_EQ(locked.at("b.jpg.ejp").size(), 130u);
    EXPECT_TRUE(IsProtectedFile(Path("trip/c.TIF.ejp")));
    EXPECT_TRUE(IsProtectedFile(Path("trip/day two/d.mov.ejp")));
    EXPECT_TRUE(IsProtectedFile(Path("trip/day two/e.X9K.ejp")));
    for (const char* plain : {"a.jpg", "b.jpg", "trip/c.TIF", "trip/day two/d.mov"})
        EXPECT_EQ(locked.count(plain), 0u) << plain;
    for (const char* kept : {"song.mp3", "note.txt", "link.jpg"})
        EXPECT_EQ(locked.at(kept), before.at(kept)) << kept;
    EXPECT_EQ(ReadFile(outside), "linked photo");
    EXPECT_EQ(Snapshot(fs::path(outside).parent_path()).size(), 1u)
        << "the linked folder was not entered";

    // A second logout changes nothing: .ejp files are never enciphered twice.
    Walk(true);
    EXPECT_EQ(Snapshot(folder_), locked);

    Walk(false);
    EXPECT_EQ(Snapshot(folder_), before);
}

TEST_F(ProtectorWalkTest, ProgressWindowIsToldEachHandledFile) {
    Put("a.jpg", "12345");
    Put("sub/b.jpg", "");
    Put("c.txt", "text");
    ProgressWindow window;
    EXPECT_TRUE(ProtectFolderTree(account_, folder_, true, &window));
    EXPECT_EQ(window.steps, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    window.steps.clear();
    EXPECT_TRUE(ProtectFolderTree(account_, folder_, false, &window));
    EXPECT_EQ(window.steps, (std::vector<std::string>{"a.jpg.ejp", "b.jpg.ejp"}));
}

TEST_F(ProtectorWalkTest, FileThatCannotBeEncipheredStaysPlainAndIsLogged) {
    Put("small.jpg", PatternBytes(1000, 's'));
    Put("large.jpg", PatternBytes(200000, 'l'));
    Put("large.jpg.ejp", "older encryption");

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Walk(true);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(fs::exists(Path("small.jpg")));
    EXPECT_TRUE(IsProtectedFile(Path("small.jpg.ejp")));
    EXPECT_EQ(ReadFile(Path("large.jpg")), PatternBytes(200000, 'l'));
    EXPECT_EQ(ReadFile(Path("large.jpg.ejp")), "older encryption");
    const std::string log = NewLog();
    EXPECT_NE(log.find("Can't encrypt file[" + Path("large.jpg") + "]. code=-2"), std::string::npos)
        << log;
}

// The folder's entries in the order a listing gives them, as the walk meets them.
std::vector<std::string> ListingOrder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = opendir(folder.c_str());
    while (const dirent* entry = readdir(listing))
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG)
            names.push_back(entry->d_name);
    closedir(listing);
    return names;
}

TEST_F(ProtectorWalkTest, ManyFilesAtOnceOneFailingInTheMiddle) {
    WalkThreads threads(4);
    constexpr int kFiles = 24;
    for (int n = 0; n < kFiles; ++n)
        Put("p" + std::to_string(n) + ".jpg", "");
    Put("sub/q.jpg", "");
    Put("sub/r.jpg", "");
    const std::vector<std::string> order = ListingOrder(folder_);
    // The first files listed are the largest, so they finish last: reports that followed the
    // finishing order would come out of the walk's order. The file in the middle is too large
    // for the disk.
    const std::string failing = order[kFiles / 2];
    for (size_t n = 0; n < order.size(); ++n)
        Put(order[n], PatternBytes(order[n] == failing ? 300000 : 150000 - n * 5000, char('a' + n)));
    Put("sub/q.jpg", PatternBytes(900, 'q'));
    Put("sub/r.jpg", PatternBytes(700, 'r'));
    const auto before = Snapshot(folder_);
    std::vector<std::string> expectedSteps = order;
    for (const std::string& name : ListingOrder(Path("sub")))
        expectedSteps.push_back(name);

    ProgressWindow window;
    {
        testenv::FileSizeLimit full(200000);
        ASSERT_TRUE(full.Active());
        EXPECT_TRUE(ProtectFolderTree(account_, folder_, true, &window));
    }
    EXPECT_EQ(window.steps, expectedSteps);
    const auto locked = Snapshot(folder_);
    EXPECT_EQ(locked.size(), before.size()) << "no partial copy is left, no photo is lost";
    EXPECT_EQ(locked.at(failing), before.at(failing));
    EXPECT_EQ(locked.count(failing + ".ejp"), 0u);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(IsProtectedFile(Path(name + ".ejp")), name != failing) << name;
    const std::string log = NewLog();
    EXPECT_NE(log.find("Can't encrypt file[" + Path(failing) + "]. code=-2"), std::string::npos);
    EXPECT_EQ(log.find("Can't encrypt file[", log.find("Can't encrypt file[") + 1), std::string::npos)
        << "only the failing file is logged";

    // The login meets a file of another password among the others: that one stays enciphered.
    const std::string foreign = order[3];
    const std::string foreignEjp = Path(foreign + ".ejp");
    fs::remove(foreignEjp);
    WriteFile(Path("other.bin"), before.at(foreign));
    ASSERT_EQ(EncryptFileAs(account_, Path("other.bin"), foreignEjp, "photographer", "another"),
              kEjpDone);
    fs::remove(Path("other.bin"));
    Walk(false);
    auto opened = Snapshot(folder_);
    EXPECT_TRUE(IsProtectedFile(foreignEjp));
    EXPECT_EQ(opened.erase(foreign + ".ejp"), 1u);
    auto expected = before;
    expected.erase(foreign);
    EXPECT_EQ(opened, expected);
}

// A logout that failed after an edit leaves the photo's older .ejp file beside the edit: the
// login keeps both versions, the older under a free name, and so does every walk after it.
TEST_F(ProtectorWalkTest, NewerPlainFileBesideItsOldEjpFileIsKeptAtLoginBesideTheOlderForm) {
    Put("photo.jpg", "first version");
    Walk(true);
    Put("photo.jpg", "edited while the last logout failed");
    Walk(false);
    EXPECT_EQ(ReadFile(Path("photo.jpg")), "edited while the last logout failed");
    EXPECT_EQ(ReadFile(Path("Copy of photo.jpg")), "first version");
    Walk(true);
    EXPECT_FALSE(fs::exists(Path("photo.jpg")));
    Walk(false);
    EXPECT_EQ(ReadFile(Path("photo.jpg")), "edited while the last logout failed");
    EXPECT_EQ(ReadFile(Path("Copy of photo.jpg")), "first version");
    EXPECT_FALSE(fs::exists(Path("photo.jpg.ejp")));
}

// A photo's dates are the user's: sorting by date must give the same order after a logout and
// login as before. The .ejp file carries them while the folder is locked.
TEST_F(ProtectorWalkTest, LogoutAndLoginKeepEachPhotosTimes) {
    const std::map<std::string, std::pair<timespec, timespec>> times = {
        {"a.jpg", {{1325473445, 5}, {1304665689, 123456789}}},
        {"trip/b.TIF", {{1600000000, 0}, {946684800, 999999999}}},
    };
    for (const auto& [name, accessAndModified] : times) {
        Put(name, PatternBytes(70000, name[0]));
        const timespec both[2] = {accessAndModified.first, accessAndModified.second};
        ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), both, AT_SYMLINK_NOFOLLOW), 0);
    }
    const auto expectTimes = [&](const std::string& name, const std::string& suffix) {
        struct stat info {};
        ASSERT_EQ(lstat(Path(name + suffix).c_str(), &info), 0) << name << suffix;
        const auto& [accessed, modified] = times.at(name);
        EXPECT_EQ(info.st_mtim.tv_sec, modified.tv_sec) << name << suffix;
        EXPECT_EQ(info.st_mtim.tv_nsec, modified.tv_nsec) << name << suffix;
        EXPECT_EQ(info.st_atim.tv_sec, accessed.tv_sec) << name << suffix;
    };
    Walk(true);
    for (const auto& entry : times)
        expectTimes(entry.first, ".ejp");
    Walk(false);
    for (const auto& entry : times)
        expectTimes(entry.first, "");
}

// Stands in for the disk's flush for the length of a scope, on one walk thread: records, at
// each flush, how many files it was given and how many of the walk's old forms were still there.
class RecordingFlusher {
public:
    RecordingFlusher(std::vector<std::string> oldForms, bool succeed) {
        SetProtectorWalkThreads(1);
        SetProtectorWalkFlusher([this, oldForms, succeed](const std::vector<int>& descriptors) {
            size_t present = 0;
            for (const std::string& path : oldForms)
                present += fs::exists(path) ? 1 : 0;
            flushes.emplace_back(descriptors.size(), present);
            return succeed;
        });
    }
    ~RecordingFlusher() {
        SetProtectorWalkFlusher({});
        SetProtectorWalkThreads(0);
    }
    std::vector<std::pair<size_t, size_t>> flushes;
};

// Each new form reaches the disk before its old form goes: a power cut at any moment leaves
// every photo whole in one form at least.
TEST_F(ProtectorWalkTest, NewFormsAreFlushedBeforeAnyOldFormIsRemoved) {
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const std::string& name : names)
        Put(name, PatternBytes(3000, name[0]));
    for (const bool encrypt : {true, false}) {
        std::vector<std::string> oldForms;
        for (const std::string& name : names)
            oldForms.push_back(Path(encrypt ? name : name + ".ejp"));
        RecordingFlusher flusher(oldForms, true);
        Walk(encrypt);
        EXPECT_EQ(flusher.flushes, (std::vector<std::pair<size_t, size_t>>{{1, 3}, {1, 2}, {1, 1}}))
            << (encrypt ? "logout" : "login") << ": each file flushed while its old form is there";
        for (const std::string& path : oldForms)
            EXPECT_FALSE(fs::exists(path)) << path;
    }
    for (const std::string& name : names)
        EXPECT_EQ(ReadFile(Path(name)), PatternBytes(3000, name[0]));
}

TEST_F(ProtectorWalkTest, FailedFlushKeepsEveryOldFormAndLeavesNoNewOne) {
    Put("a.jpg", PatternBytes(3000, 'a'));
    Put("sub/b.jpg", PatternBytes(2000, 'b'));
    const auto plain = Snapshot(folder_);
    {
        RecordingFlusher failing({}, false);
        Walk(true);
        EXPECT_EQ(failing.flushes.size(), 2u) << "one flush for each file";
    }
    EXPECT_EQ(Snapshot(folder_), plain);
    EXPECT_NE(NewLog().find("Can't encrypt file[" + Path("sub/b.jpg") + "]. code=-2"),
              std::string::npos);

    Walk(true);
    const auto locked = Snapshot(folder_);
    {
        RecordingFlusher failing({}, false);
        Walk(false);
    }
    EXPECT_EQ(Snapshot(folder_), locked);
}

// A walk writes later files over the blocks of old forms it is done with. A folder's files go
// before its sub-folder's, so on one thread the top photo's old form is spent before the
// sub-folder's photo is written.
class SpentFormWalk : public ProtectorWalkTest {
protected:
    void SetUp() override {
        ProtectorWalkTest::SetUp();
        SetProtectorWalkThreads(1);
    }
    void TearDown() override {
        SetProtectorWalkThreads(0);
        SetProtectorWalkFlusher({});
        SetProtectorWalkFolderFlusher({});
    }
    static ino_t Inode(const std::string& path) {
        struct stat info {};
        return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }
};

// A smaller photo written over a larger one's old form keeps none of its bytes, both ways.
TEST_F(SpentFormWalk, AFileWrittenOverALargerOldFormEndsWhereItsOwnBytesEnd) {
    Put("big.jpg", PatternBytes(300000, 'b'));
    Put("sub/small.jpg", PatternBytes(1000, 's'));
    const auto plain = Snapshot(folder_);
    const ino_t bigBlocks = Inode(Path("big.jpg"));

    Walk(true);
    EXPECT_EQ(Inode(Path("sub/small.jpg.ejp")), bigBlocks) << "the old form was written over";
    EXPECT_EQ(fs::file_size(Path("sub/small.jpg.ejp")), 1000 + EjpHeader::kSize);
    const std::string opened = testenv::MakeTempFolder("opened") + "/small.jpg";
    ASSERT_TRUE(DecryptFileAs(account_, Path("sub/small.jpg.ejp"), opened, "photographer", "a long secret"));
    EXPECT_EQ(ReadFile(opened), PatternBytes(1000, 's'));
    EXPECT_EQ(Snapshot(folder_).size(), 2u) << "no old form is left over";

    Walk(false);
    EXPECT_EQ(Snapshot(folder_), plain);
}

// Another link to a photo would show the next photo's bytes: such an old form is removed only.
TEST_F(SpentFormWalk, AnOldFormWithAnotherLinkIsNeverWrittenOver) {
    Put("linked.jpg", PatternBytes(300000, 'l'));
    Put("sub/next.jpg", PatternBytes(200000, 'n'));
    const std::string elsewhere = testenv::MakeTempFolder("elsewhere") + "/copy.jpg";
    ASSERT_EQ(link(Path("linked.jpg").c_str(), elsewhere.c_str()), 0);

    Walk(true);
    EXPECT_EQ(ReadFile(elsewhere), PatternBytes(300000, 'l'));
    Walk(false);
    EXPECT_EQ(ReadFile(Path("sub/next.jpg")), PatternBytes(200000, 'n'));
    EXPECT_EQ(ReadFile(elsewhere), PatternBytes(300000, 'l'));
}

// After a power cut the old form's name must never hold another photo's bytes: its folder is on
// the disk (the old form under its hidden name) before the next file is written over it. A
// folder that cannot be flushed leaves the old form alone, and the next file gets blocks of its
// own.
TEST_F(SpentFormWalk, AnOldFormIsWrittenOverOnlyOnceItsFolderIsOnTheDisk) {
    for (const bool folderFlushes : {true, false}) {
        fs::remove_all(folder_);
        Put("big.jpg", PatternBytes(300000, 'b'));
        Put("sub/small.jpg", PatternBytes(1000, 's'));
        const auto plain = Snapshot(folder_);
        const ino_t bigBlocks = Inode(Path("big.jpg"));
        std::vector<std::string> events;
        SetProtectorWalkFlusher([&](const std::vector<int>&) {
            events.push_back("file");
            return true;
        });
        SetProtectorWalkFolderFlusher([&](const std::string& folder) {
            // The old form, whole under its hidden name, is what the flush must cover.
            std::string oldForm = "no old form";
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().rfind(WalkHiddenPrefix("big.jpg"), 0) == 0 &&
                    ReadFile(entry.path().string()) == PatternBytes(300000, 'b'))
                    oldForm = "old form whole";
            events.push_back("folder " + fs::path(folder).lexically_relative(folder_).string() + ", " + oldForm);
            return folderFlushes;
        });
        Walk(true);
        EXPECT_EQ(events, (std::vector<std::string>{"file", "folder ., old form whole", "file"}));
        EXPECT_EQ(Inode(Path("sub/small.jpg.ejp")) == bigBlocks, folderFlushes);
        EXPECT_EQ(Snapshot(folder_).size(), 2u) << "no old form is left over";
        Walk(false);
        EXPECT_EQ(Snapshot(folder_), plain);
    }
}

TEST_F(ProtectorWalkTest, FilesOfAnotherPasswordStayEnciphered) {
    Put("photo.jpg", "private");
    Walk(true);
    const std::string stored = ReadFile(Path("photo.jpg.ejp"));
    account_.m_szPassword = "another secret";
    Walk(false);
    EXPECT_FALSE(fs::exists(Path("photo.jpg")));
    EXPECT_EQ(ReadFile(Path("photo.jpg.ejp")), stored);
}

TEST_F(ProtectorWalkTest, EmptyPlaceholderMeetsAnExistingCounterpart) {
    // Logout: an empty photo whose .ejp name is taken goes; login: an empty placeholder whose
    // plain name is taken goes. Neither removes a file with content.
    Put("a.jpg", "");
    Put("a.jpg.ejp", "");
    Put("b.jpg.ejp", "");
    Put("b.jpg", "kept");
    EXPECT_FALSE(ProtectFile(account_, Path("a.jpg")));
    EXPECT_FALSE(fs::exists(Path("a.jpg")));
    EXPECT_TRUE(fs::exists(Path("a.jpg.ejp")));
    std::string decrypted;
    EXPECT_TRUE(UnprotectFile(account_, Path("b.jpg.ejp"), decrypted, nullptr));
    EXPECT_EQ(decrypted, Path("b.jpg"));
    EXPECT_FALSE(fs::exists(Path("b.jpg.ejp")));
    EXPECT_EQ(ReadFile(Path("b.jpg")), "kept");
}

TEST_F(ProtectorWalkTest, ShortFolderPathIsRefusedAndLogged) {
    EXPECT_FALSE(ProtectFolderTree(account_, "/tm", true, nullptr));
    EXPECT_NE(NewLog().find("SYSTEM ERROR: [/tm]"), std::string::npos);
}

TEST(ProtectableFile, ByExtensionInAnyCase) {
    for (const char* yes : {"a.jpeg", "a.JPG", "a.jpe", "a.tif", "a.Tiff", "a.x9k", "a.mov",
                            "a.AVI", "a.mpg", "a.mpeg", "a.qt", "a.wmv", "a.asf"})
        EXPECT_TRUE(IsProtectableFile(yes)) << yes;
    for (const char* no : {"a.mp3", "a.txt", "a.jpg.ejp", "a.png", "jpg"})
        EXPECT_FALSE(IsProtectableFile(no)) << no;
    EXPECT_EQ(EncryptedName("/x/b.jpg"), "/x/b.jpg.ejp");
    EXPECT_EQ(DecryptedName("/x/b.jpg.EJP"), "/x/b.jpg");
}

// A file called just ".ejp" has no plain name to go back to, so it is no enciphered photo.
TEST(ProtectableFile, EjpExtensionNeedsANameBeforeIt) {
    for (const char* yes : {"b.jpg.ejp", "/x/b.EJP", "a.Ejp"})
        EXPECT_TRUE(HasEjpExtension(yes)) << yes;
    for (const char* no : {".ejp", "/x/.ejp", "ejp", "/x.ejp/b.jpg", "b.ejpg", ""})
        EXPECT_FALSE(HasEjpExtension(no)) << no;
}

}  // namespace
