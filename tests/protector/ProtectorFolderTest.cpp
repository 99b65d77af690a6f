#include <gtest/gtest.h>

#include "core/files/DiskDrives.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "core/files/MarkedFileJournal.h"
#include "core/files/ResString.h"
#include "core/files/RunFolderRemoval.h"
#include "platform/MarkedNameLog.h"
#include "platform/ReplacementFile.h"
#include "platform/UnnamedFile.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorFolder.h"
#include "protector/ProtectorLeftovers.h"
#include "protector/WalkFlush.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/protector/KilledWalk.h"
#include "tests/protector/ProtectorFolderFixture.h"

namespace {

using namespace protectortest;
using testenv::PatternBytes;
using testenv::ReadFile;
using testenv::WriteFile;

using testenv::FileSizeLimit;

class ProtectorFolderTest : public ProtectorFolderFixture {
protected:
    void Put(const std::string& name, const std::string& bytes) { WriteFile(Path(name), bytes); }
    void PutAll(const std::map<std::string, std::string>& photos) {
        for (const auto& [name, bytes] : photos)
            Put(name, bytes);
    }
    // Photos p0.jpg, p1.jpg, ... of `size` bytes each, every one of other bytes.
    static std::map<std::string, std::string> NumberedPhotos(int count, size_t size) {
        std::map<std::string, std::string> photos;
        for (int n = 0; n < count; ++n)
            photos["p" + std::to_string(n) + ".jpg"] = PatternBytes(size, char('a' + n));
        return photos;
    }
    void ExpectNothingPlain() {
        EXPECT_TRUE(FindPlainProtectableFiles(folder_).empty());
        for (const auto& [name, bytes] : Files(folder_))
            EXPECT_EQ(fs::path(name).extension(), ".ejp") << name;
    }
    bool LogInWith(const std::string& password) {
        scripts_ = {Login(kUser, password)};
        dialogs_.clear();
        return protector_.Login(nullptr);
    }
};

TEST_F(ProtectorFolderTest, AccountLockAndUnlockGiveBackEveryPhotoByteForByte) {
    scripts_ = {Type({{CNewAccountDlg::IDC_USER_NAME, kUser},
                      {CNewAccountDlg::IDC_PASSWORD, kPassword},
                      {CNewAccountDlg::IDC_CONFIRM, kPassword}},
                     CNewAccountDlg::IDC_OK)};
    ASSERT_TRUE(protector_.Login(nullptr));
    EXPECT_TRUE(protector_.IsLoggedIn());
    Put("beach.jpg", PatternBytes(70000, 'b'));
    Put("trip/day 1/clip.mov", PatternBytes(3000, 'c'));
    Put("trip/empty.jpg", "");
    Put("song.mp3", "not protected");
    const auto opened = Files(folder_);

    ASSERT_TRUE(protector_.Logout(nullptr));
    EXPECT_FALSE(protector_.IsLoggedIn());
    EXPECT_TRUE(account_.m_szPassword.empty());
    EXPECT_TRUE(FindPlainProtectableFiles(folder_).empty());
    EXPECT_TRUE(IsProtectedFile(Path("beach.jpg.ejp")));

    EXPECT_FALSE(LogInWith("a wrong secret"));
    EXPECT_FALSE(protector_.IsLoggedIn());
    EXPECT_TRUE(IsProtectedFile(Path("beach.jpg.ejp"))) << "a failed login deciphers nothing";
    boxes_.clear();
    ASSERT_TRUE(LogInWith(kPassword));
    EXPECT_EQ(Files(folder_), opened);
    EXPECT_TRUE(boxes_.empty());
}

// A user's own files whose names look like the suite's marks, and the marked file of a save a
// running program is still writing (named in its journal, which it holds), stay whole through a
// logout, a login, the Protector's start and ZELapp's start: a name alone proves nothing.
TEST_F(ProtectorFolderTest, LookAlikesAndARunningSavesFileStayThroughLogoutLoginAndStart) {
    LogIn();
    Put("beach.jpg", PatternBytes(70000, 'b'));
    Put("Trip/day.jpg", PatternBytes(5000, 'd'));
    for (const char* name : {".mnemora-turn-abc123", "Trip/.mnemora-save-Notes1", ".mnemora-copy-Zz9Yx8"})
        Put(name, PatternBytes(100000, 'u'));
    KeepMarkedFileJournal();  // as the editor does at its start
    std::string saving;
    const int fd = platform::CreateMarkedFile(folder_, platform::kSaveHiddenPrefix, saving);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "half a save", 11), 11);
    const auto kept = [&] {
        std::map<std::string, std::string> found;
        for (const auto& [path, bytes] : Files(folder_))
            if (fs::path(path).filename().string().starts_with(".mnemora-"))
                found[path] = bytes;
        return found;
    };
    const auto before = kept();
    ASSERT_EQ(before.size(), 4u);

    ASSERT_TRUE(protector_.Logout(nullptr));
    EXPECT_EQ(kept(), before) << "logout";
    ASSERT_TRUE(LogInWith(kPassword));
    EXPECT_EQ(kept(), before) << "login";
    ASSERT_TRUE(protector_.Logout(nullptr));
    RemoveLeftRunFolders();
    EXPECT_EQ(protector_.RecoverInterruptedSession(nullptr), 0);
    EXPECT_EQ(kept(), before) << "start";
    close(fd);
    unlink(saving.c_str());
    platform::NoteMarkedNameGone(saving);
}

// The image editor's save of a photo in the Photo Protector killed at its commit: its new
// contents stand whole under the mark beside the photo, as the name a file without a name takes
// for the instant of its rename, or as the name a file system without such files gives it for the
// whole save. The logout after it leaves only .ejp files in the folder.
TEST_F(ProtectorFolderTest, AnEditorsSaveKilledAtItsCommitLeavesOnlyEjpFilesAfterTheLogout) {
    LogIn();
    const std::string photo = PatternBytes(70000, 'b');
    Put("beach.jpg", photo);
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "a file system without unnamed files" : "an unnamed file");
        const pid_t editor = fork();
        ASSERT_GE(editor, 0);
        if (editor == 0) {
            KeepMarkedFileJournal();  // as the editor does at its start
            platform::RefuseUnnamedFiles(refused);
            platform::SetBeforeHiddenNameGoes([](const std::string&) { raise(SIGKILL); });
            // The editor's own options for a save over a photo (editor/image/FileReplace.cpp).
            platform::ReplaceFileContents(
                Path("beach.jpg"), PatternBytes(90000, 'n'),
                {.followLink = true, .hiddenPrefix = platform::kSaveHiddenPrefix, .unnamed = true});
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(editor, &status, 0), editor);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the save was not stopped at its commit";
        ASSERT_EQ(Files(folder_).size(), 2u) << "the new contents stand beside the photo";

        ASSERT_TRUE(protector_.Logout(nullptr));
        ExpectNothingPlain();
        EXPECT_TRUE(boxes_.empty()) << boxes_[0];
        ASSERT_TRUE(LogInWith(kPassword));
        EXPECT_EQ(Files(folder_).size(), 1u);
        EXPECT_TRUE(ReadFile(Path("beach.jpg")) == photo)
            << "the photo is as it was before the save";
    }
}

// A file under the suite's mark in the Photo Protector that no journal names (one of the user's
// of a like name, or one whose journal went missing) is told at the logout, by its path, and
// stays; one that a program at work holds is its own, and is neither told nor removed.
TEST_F(ProtectorFolderTest, AMarkedFileNobodyAccountsForIsToldAtTheLogout) {
    LogIn();
    Put("beach.jpg", PatternBytes(70000, 'b'));
    Put("Trip/.mnemora-save-Us3r01", "a photo kept where no journal names it");
    KeepMarkedFileJournal();  // a save still at work in this program
    std::string saving;
    const int fd = platform::CreateMarkedFile(folder_, platform::kCopyHiddenPrefix, saving);
    ASSERT_GE(fd, 0);
    close(fd);

    ASSERT_TRUE(protector_.Logout(nullptr));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(Path("Trip/.mnemora-save-Us3r01")), std::string::npos) << boxes_[0];
    EXPECT_NE(boxes_[0].find("not encrypted"), std::string::npos) << boxes_[0];
    EXPECT_EQ(boxes_[0].find(saving), std::string::npos)
        << "a save at work is its program's: " << boxes_[0];
    EXPECT_EQ(ReadFile(Path("Trip/.mnemora-save-Us3r01")),
              "a photo kept where no journal names it");
    EXPECT_TRUE(fs::exists(saving));
    unlink(saving.c_str());
    platform::NoteMarkedNameGone(saving);
}

TEST_F(ProtectorFolderTest, FullDiskDuringLogoutKeepsTheUserLoggedInAndSaysSo) {
    LogIn();
    Put("small.jpg", PatternBytes(1000, 's'));
    Put("large.jpg", PatternBytes(300000, 'l'));
    {
        FileSizeLimit full(100000);
        EXPECT_FALSE(protector_.Logout(nullptr));
    }
    EXPECT_TRUE(protector_.IsLoggedIn());
    EXPECT_EQ(account_.m_szPassword, kPassword);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("1 file(s)"), std::string::npos) << boxes_[0];
    EXPECT_EQ(ReadFile(Path("large.jpg")), PatternBytes(300000, 'l'));
    EXPECT_EQ(Files(folder_).size(), 2u) << "no partial file is left beside them";

    // With room again the same logout locks everything.
    EXPECT_TRUE(protector_.Logout(nullptr));
    EXPECT_FALSE(protector_.IsLoggedIn());
    ExpectNothingPlain();
}

TEST_F(ProtectorFolderTest, FullDiskDuringLoginLogsInAndReportsWhatStayedEnciphered) {
    LogIn();
    Put("small.jpg", PatternBytes(1000, 's'));
    Put("large.jpg", PatternBytes(300000, 'l'));
    ASSERT_TRUE(protector_.Logout(nullptr));
    {
        FileSizeLimit full(100000);
        EXPECT_TRUE(LogInWith(kPassword));
    }
    EXPECT_TRUE(protector_.IsLoggedIn());
    EXPECT_EQ(ReadFile(Path("small.jpg")), PatternBytes(1000, 's'));
    EXPECT_TRUE(IsProtectedFile(Path("large.jpg.ejp")));
    EXPECT_FALSE(fs::exists(Path("large.jpg")));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("could not be decrypted"), std::string::npos) << boxes_[0];

    // The next logout and login bring the large photo back whole.
    ASSERT_TRUE(protector_.Logout(nullptr));
    ASSERT_TRUE(LogInWith(kPassword));
    EXPECT_EQ(ReadFile(Path("large.jpg")), PatternBytes(300000, 'l'));
}

// A locked photo that stays enciphered beside another photo of its plain name is as much left
// locked as any other: the user is told.
TEST_F(ProtectorFolderTest, FullDiskDuringLoginReportsAnEjpFileBesideAPhotoOfItsName) {
    LogIn();
    Put("large.jpg", PatternBytes(300000, 'l'));
    ASSERT_TRUE(protector_.Logout(nullptr));
    Put("large.jpg", "another photo, copied in under its name");
    {
        FileSizeLimit full(100000);
        EXPECT_TRUE(LogInWith(kPassword));
    }
    EXPECT_TRUE(IsProtectedFile(Path("large.jpg.ejp")));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("1 file(s) of Photo Protector could not be decrypted"), std::string::npos)
        << boxes_[0];
}

// A walk works file by file and writes over the old forms it is done with: it needs room for the
// files under way and for the headers, not for a copy of the whole folder. Too little room
// refuses it before a file is touched, and says how much is missing.
TEST_F(ProtectorFolderTest, RoomForTheFilesUnderWayIsEnoughAndTooLittleSaysWhatIsMissing) {
    LogIn();
    SetProtectorWalkThreads(2);
    const std::map<std::string, std::string> photos = NumberedPhotos(20, 50000);
    PutAll(photos);
    std::string asked;
    CProtectorFolder::SetFreeSpaceProbe([&](const std::string& folder) {
        asked = folder;
        return uint64_t{10000};
    });
    EXPECT_FALSE(protector_.Logout(nullptr));
    EXPECT_EQ(asked, folder_) << "the folder's own file system";
    EXPECT_TRUE(protector_.IsLoggedIn());
    EXPECT_EQ(Files(folder_), photos);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].rfind("Drive Space of [" + FileSystemMountPoint(folder_) + "] is not enough!", 0), 0u) << boxes_[0];
    EXPECT_NE(boxes_[0].find("more"), std::string::npos) << boxes_[0];

    // Less than twice the folder, more than the walk needs.
    CProtectorFolder::SetFreeSpaceProbe([](const std::string&) { return uint64_t{400000}; });
    ASSERT_TRUE(protector_.Logout(nullptr));
    ExpectNothingPlain();
    ASSERT_TRUE(LogInWith(kPassword));
    EXPECT_EQ(Files(folder_), photos);
    ASSERT_TRUE(protector_.Logout(nullptr));

    CProtectorFolder::SetFreeSpaceProbe([](const std::string&) { return uint64_t{100}; });
    EXPECT_FALSE(LogInWith(kPassword));
    EXPECT_FALSE(protector_.IsLoggedIn());
    EXPECT_TRUE(account_.m_szPassword.empty());
    ExpectNothingPlain();
}

// The bytes of a "needs ... more" box: the exact count in its parentheses.
uint64_t MissingBytes(const std::string& box) {
    const size_t open = box.rfind('('), close = box.find(" bytes)", open);
    if (open == std::string::npos || close == std::string::npos)
        return 0;
    std::string digits;
    for (char c : box.substr(open + 1, close - open - 1))
        if (c != ',')
            digits += c;
    return std::stoull(digits);
}

// Fewer photos than workers: room for every photo under way at once is about the folder twice
// over, while one worker needs only its largest photo's room. A short disk walks with fewer
// workers, down to one, and refuses only what one worker cannot do, saying how much is missing.
TEST_F(ProtectorFolderTest, RoomForOneWorkerButNotForAllLogsOutAndInWithFewerWorkers) {
    LogIn();
    SetProtectorWalkThreads(32);
    std::map<std::string, std::string> photos = NumberedPhotos(19, 20000);
    photos["large.jpg"] = PatternBytes(300000, 'L');
    PutAll(photos);
    const uint64_t largestForm = 300000 + EjpHeader::kSize;

    // Short of one worker's room: nothing is touched and the box names what one worker misses.
    constexpr uint64_t kShort = 100000;
    CProtectorFolder::SetFreeSpaceProbe([](const std::string&) { return kShort; });
    EXPECT_FALSE(protector_.Logout(nullptr));
    EXPECT_EQ(Files(folder_), photos);
    ASSERT_FALSE(boxes_.empty());
    const uint64_t needed = MissingBytes(boxes_[0]) + kShort;
    EXPECT_GE(needed, largestForm) << boxes_[0];
    EXPECT_LT(needed, largestForm + 65536) << "one worker's need, not two forms: " << boxes_[0];

    // Room for a few workers, not for 32 (nor for twice the folder): both walks complete.
    CProtectorFolder::SetFreeSpaceProbe([](const std::string&) { return uint64_t{400000}; });
    const int workers = RoomForWalk(folder_, true).WorkersWithin(400000);
    EXPECT_GT(workers, 0);
    EXPECT_LT(workers, 20) << "about the large photo and four small ones";
    boxes_.clear();
    ASSERT_TRUE(protector_.Logout(nullptr));
    ExpectNothingPlain();
    ASSERT_TRUE(LogInWith(kPassword));
    EXPECT_EQ(Files(folder_), photos);
    EXPECT_TRUE(boxes_.empty()) << boxes_[0];
}

// The threads of this process: the walk's workers are started with it and wait for files.
size_t ProcessThreads() {
    size_t threads = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++threads;
    return threads;
}

// A disk with room for fewer workers than the walk would have: each walk, logout and login, runs
// with no more workers than there is room for (one runs on the caller's thread), so none of
// them runs out of room half-way.
TEST_F(ProtectorFolderTest, AShortDiskWalksWithNoMoreWorkersThanItHasRoomFor) {
    LogIn();
    SetProtectorWalkThreads(8);
    const std::map<std::string, std::string> photos = NumberedPhotos(12, 100000);
    PutAll(photos);
    // A walk first, so that whatever the process starts once (the progress window's) is there.
    ASSERT_TRUE(protector_.Logout(nullptr));
    ASSERT_TRUE(LogInWith(kPassword));
    std::mutex mutex;
    size_t mostThreads = 0;
    SetProtectorWalkFlusher([&](const std::vector<int>&) {
        const size_t threads = ProcessThreads();
        std::lock_guard lock(mutex);
        mostThreads = std::max(mostThreads, threads);
        return true;
    });
    for (const uint64_t free : {uint64_t{150000}, uint64_t{250000}, uint64_t{10000000}}) {
        CProtectorFolder::SetFreeSpaceProbe([free](const std::string&) { return free; });
        for (const bool encrypt : {true, false}) {
            const int room = RoomForWalk(folder_, encrypt).WorkersWithin(free);
            ASSERT_GT(room, 0) << free;
            // Measured before each walk: the workers of the one before are gone by then.
            const size_t threadsBefore = ProcessThreads();
            {
                std::lock_guard lock(mutex);
                mostThreads = threadsBefore;
            }
            ASSERT_TRUE(encrypt ? protector_.Logout(nullptr) : LogInWith(kPassword)) << free;
            EXPECT_LE(mostThreads - threadsBefore, room == 1 ? 0u : static_cast<size_t>(room))
                << free << (encrypt ? " logout" : " login") << ", room for " << room
                << " worker(s)";
        }
    }
    SetProtectorWalkFlusher({});
    EXPECT_EQ(Files(folder_), photos);
}

// Whatever a walk is writing is its owner's alone until it is whole: a walk killed half-way
// leaves no half-written photo that another user of the machine could read.
TEST_F(ProtectorFolderTest, AHalfWrittenFileOfAKilledWalkIsTheOwnersAlone) {
    LogIn();
    for (const bool encrypt : {true, false}) {
        const std::string label = encrypt ? "logout" : "login";
        Put("large.jpg", PatternBytes(400000, 'l'));
        ASSERT_EQ(chmod(Path("large.jpg").c_str(), 0644), 0);
        if (!encrypt) {
            ASSERT_TRUE(ProtectFolderTree(account_, folder_, true, nullptr));
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeepMarkedFileJournal();  // as ZELapp does at its start
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{200000, 200000};
            setrlimit(RLIMIT_FSIZE, &limit);
            ProtectFolderTree(account_, folder_, encrypt, nullptr);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << label;
        int halfWritten = 0;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name == "large.jpg" || name == "large.jpg.ejp")
                continue;
            ++halfWritten;
            struct stat info {};
            ASSERT_EQ(lstat(entry.path().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 077, 0u)
                << label << ": " << name << " is mode " << std::oct << (info.st_mode & 07777);
        }
        EXPECT_EQ(halfWritten, 1) << label;
        RemovePartialCopies(folder_);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
}

// A photo whose name leaves no room for ".ejp" cannot be locked: the logout says which photo,
// in which folder, and why, so that the user can find it and give it a shorter name. A photo
// whose name leaves just room enough is locked with the others.
TEST_F(ProtectorFolderTest, APhotoWhoseNameCannotTakeEjpIsNamedWithItsFolderAndTheCause) {
    LogIn();
    const std::string fits = std::string(245 - 4, 'f') + ".jpg";
    const std::string tooLong = std::string(253 - 4, 't') + ".jpg";
    Put("fits.jpg", PatternBytes(3000, 'a'));
    fs::create_directories(Path("trip"));
    Put("trip/" + fits, PatternBytes(3000, 'f'));
    Put("trip/" + tooLong, PatternBytes(3000, 't'));
    EXPECT_FALSE(protector_.Logout(nullptr));
    EXPECT_TRUE(protector_.IsLoggedIn());
    EXPECT_TRUE(IsProtectedFile(Path("trip/" + fits + ".ejp")));
    EXPECT_EQ(ReadFile(Path("trip/" + tooLong)), PatternBytes(3000, 't'));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(Path("trip") + "/" + tooLong), std::string::npos) << boxes_[0];
    EXPECT_NE(boxes_[0].find("name is too long"), std::string::npos) << boxes_[0];
    EXPECT_EQ(boxes_[0].find("disk"), std::string::npos) << "not the disk: " << boxes_[0];

    // Renamed shorter, it is locked with the rest.
    fs::rename(Path("trip/" + tooLong), Path("trip/shorter.jpg"));
    ASSERT_TRUE(protector_.Logout(nullptr));
    ExpectNothingPlain();
    ASSERT_TRUE(LogInWith(kPassword));
    EXPECT_EQ(ReadFile(Path("trip/" + fits)), PatternBytes(3000, 'f'));
    EXPECT_EQ(ReadFile(Path("trip/shorter.jpg")), PatternBytes(3000, 't'));
}

TEST_F(ProtectorFolderTest, StartAfterAKilledLoginRemovesPartialCopiesAndLocksPlainPhotos) {
    LogIn();
    Put("a.jpg", PatternBytes(1000, 'a'));
    // A folder's own files are walked before its sub-folders: a.jpg is opened first.
    Put("later/b.jpg", PatternBytes(400000, 'b'));
    ASSERT_TRUE(protector_.Logout(nullptr));
    const auto locked = Files(folder_);

    // A login killed half-way: the process ends by the signal of a write beyond its limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeepMarkedFileJournal();  // as ZELapp does at its start
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{200000, 200000};
        setrlimit(RLIMIT_FSIZE, &limit);
        account_.m_szPassword = kPassword;
        // One file at a time, so the kill finds a.jpg opened and b.jpg half-written.
        SetProtectorWalkThreads(1);
        ProtectFolderTree(account_, folder_, false, nullptr);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(Path("a.jpg")), PatternBytes(1000, 'a')) << "the killed login opened a.jpg";
    EXPECT_EQ(Files(folder_).size(), 3u) << "a.jpg, b.jpg.ejp and b.jpg's partial copy";

    scripts_ = {Login(kUser, kPassword)};
    EXPECT_EQ(protector_.RecoverInterruptedSession(nullptr), 0);
    EXPECT_EQ(dialogs_, std::vector<std::string>{"login"});
    EXPECT_FALSE(protector_.IsLoggedIn());
    ExpectNothingPlain();
    EXPECT_EQ(Files(folder_).at("later/b.jpg.ejp"), locked.at("later/b.jpg.ejp"));

    ASSERT_TRUE(LogInWith(kPassword));
    EXPECT_EQ(ReadFile(Path("a.jpg")), PatternBytes(1000, 'a'));
    EXPECT_EQ(ReadFile(Path("later/b.jpg")), PatternBytes(400000, 'b'));
}

TEST_F(ProtectorFolderTest, LogoutKilledWhileSeveralFilesAreUnderWayLosesNoPhoto) {
    LogIn();
    std::map<std::string, std::string> photos;
    for (int n = 0; n < 16; ++n)
        photos["p" + std::to_string(n) + ".jpg"] = PatternBytes(120000 + n * 1000, char('a' + n));
    photos["big.jpg"] = PatternBytes(400000, 'z');
    PutAll(photos);

    // The walk on four threads dies when one of them writes past the limit: the others are
    // stopped wherever they are (writing, flushing, removing the plain file).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeepMarkedFileJournal();  // as ZELapp does at its start
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{300000, 300000};
        setrlimit(RLIMIT_FSIZE, &limit);
        SetProtectorWalkThreads(4);
        ProtectFolderTree(account_, folder_, true, nullptr);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Each photo is whole in one form at least: plain, or an .ejp file that opens to it.
    for (const auto& [name, bytes] : photos) {
        if (fs::exists(Path(name))) {
            EXPECT_EQ(ReadFile(Path(name)), bytes) << name;
            continue;
        }
        const std::string opened = testenv::MakeTempFolder("opened") + "/" + name;
        ASSERT_TRUE(DecryptFileAs(account_, Path(name + ".ejp"), opened, kUser, kPassword)) << name;
        EXPECT_EQ(ReadFile(opened), bytes) << name;
    }

    account_.m_bLoggedIn = 0;
    scripts_ = {Login(kUser, kPassword)};
    EXPECT_EQ(protector_.RecoverInterruptedSession(nullptr), 0);
    ExpectNothingPlain();
    ASSERT_TRUE(LogInWith(kPassword));
    EXPECT_EQ(Files(folder_), photos);
}

// A second photo for one name comes back under a free name, and the user learns which.
TEST_F(ProtectorFolderTest, PhotosUnderAnotherNameAreNamedToTheUser) {
    LogIn();
    Put("a.jpg", "photo A");
    Put("b.bin", "photo B");
    ASSERT_EQ(EncryptToFile(account_, Path("b.bin"), Path("a.jpg.EJP")), kEjpDone);
    fs::remove(Path("b.bin"));
    ASSERT_TRUE(protector_.Logout(nullptr));
    ASSERT_TRUE(LogInWith(kPassword));
    EXPECT_EQ(ReadFile(Path("Copy of a.jpg")), ReadFile(Path("a.jpg")) == "photo A" ? "photo B" : "photo A");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("a.jpg"), std::string::npos) << boxes_[0];
    EXPECT_NE(boxes_[0].find("Copy of a.jpg"), std::string::npos) << boxes_[0];
}

// A photo copied in under a locked photo's plain name while the user was logged out (a camera
// card whose counter began again): the login keeps both photos and says so, and the next logout
// and login keep both. The locked photo's own bytes copied back are one photo, and nothing is said.
TEST_F(ProtectorFolderTest, APhotoCopiedInUnderALockedPhotosNameIsKeptBesideItAndNamed) {
    for (const bool samePhoto : {false, true}) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        LogIn();
        Put("a.jpg", "photo X");
        ASSERT_TRUE(protector_.Logout(nullptr));
        Put("a.jpg", samePhoto ? "photo X" : "photo Y");
        boxes_.clear();
        ASSERT_TRUE(LogInWith(kPassword));
        const std::map<std::string, std::string> opened =
            samePhoto ? std::map<std::string, std::string>{{"a.jpg", "photo X"}}
                      : std::map<std::string, std::string>{{"a.jpg", "photo Y"}, {"Copy of a.jpg", "photo X"}};
        EXPECT_EQ(Files(folder_), opened);
        EXPECT_EQ(boxes_.size(), samePhoto ? 0u : 1u);
        if (!samePhoto && !boxes_.empty()) {
            EXPECT_NE(boxes_[0].find("a.jpg  ->  Copy of a.jpg"), std::string::npos) << boxes_[0];
        }
        ASSERT_TRUE(protector_.Logout(nullptr));
        ASSERT_TRUE(LogInWith(kPassword));
        EXPECT_EQ(Files(folder_), opened);
        ASSERT_TRUE(protector_.Logout(nullptr));
    }
}

// At a start, a hidden form that may be a photo's only copy (beside an empty .ejp file) whose own
// name is taken stays, and the user learns where it is.
TEST_F(ProtectorFolderTest, AHiddenFormThatMayBeAPhotosOnlyCopyIsNamedToTheUser) {
    StoreAccount();
    const std::string hidden = walktest::KilledWalkName(walktest::KeyOfAKilledWalk(), "g.jpg");
    Put(hidden, "perhaps the only copy of g.jpg");
    Put("g.jpg.ejp", "");
    fs::create_directories(Path("g.jpg"));
    EXPECT_EQ(protector_.RecoverInterruptedSession(nullptr), 0);
    EXPECT_EQ(ReadFile(Path(hidden)), "perhaps the only copy of g.jpg");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(hidden), std::string::npos) << boxes_[0];
}

// A hidden file of the user's beside a photo of its name is no walk's leftover, however its
// name ends and however large it is, even named as a walk names its forms (the digest of the
// photo's name or of its .ejp name, beside a photo that would hold it whole by size): the start,
// a login and a logout leave it as it is.
TEST_F(ProtectorFolderTest, AUsersHiddenFileBesideALockedPhotoSurvivesStartLoginAndLogout) {
    LogIn();
    Put("holiday.jpg", PatternBytes(300000, 'h'));
    ASSERT_TRUE(protector_.Logout(nullptr));
    const std::string backup = PatternBytes(200000, 'b');
    const std::vector<std::string> users{".holiday.jpg.backup", WalkHiddenPrefix("holiday.jpg") + "Notes2",
                                         WalkHiddenPrefix("holiday.jpg.ejp") + "Notes3"};
    for (const std::string& name : users)
        Put(name, backup);
    const auto expectKept = [&](const char* when) {
        for (const std::string& name : users)
            EXPECT_TRUE(ReadFile(Path(name)) == backup) << when << ": " << name;
    };
    EXPECT_EQ(protector_.RecoverInterruptedSession(nullptr), 0);
    expectKept("start");
    ASSERT_TRUE(LogInWith(kPassword));
    expectKept("login");
    ASSERT_TRUE(protector_.Logout(nullptr));
    expectKept("logout");
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(ProtectorFolderTest, ExitLocksAnOpenFolderOnce) {
    LogIn();
    Put("photo.jpg", "open");
    EXPECT_TRUE(LockProtectorAtExit(account_, folder_, nullptr));
    EXPECT_FALSE(protector_.IsLoggedIn());
    ExpectNothingPlain();
    const auto locked = Files(folder_);
    EXPECT_TRUE(LockProtectorAtExit(account_, folder_, nullptr));
    EXPECT_EQ(Files(folder_), locked);
}

TEST_F(ProtectorFolderTest, UninstallDeciphersEveryFileOfTheProvenAccount) {
    LogIn();
    Put("photo.jpg", "photo");
    ASSERT_TRUE(protector_.Logout(nullptr));
    ASSERT_TRUE(account_.CheckLogin(kUser, kPassword));
    // The folder is named below a Folder-Album root in the program; here its path must hold it.
    const std::string album = testenv::MakeTempFolder("Folder-Album") + "/Photo Protector";
    fs::create_directories(album);
    fs::rename(Path("photo.jpg.ejp"), album + "/photo.jpg.ejp");
    EXPECT_EQ(DecipherProtectorForUninstall(account_, album, nullptr, "Uninstall", "Decrypting"), 0);
    EXPECT_EQ(ReadFile(album + "/photo.jpg"), "photo");
}

}  // namespace
