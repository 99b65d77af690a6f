// What the user is told of photos a walk could not finish: each by its path and the cause the
// failing step met (the system's own words for its errno), the disk only when the disk had no
// room, and then with how much is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/DiskDrives.h"
#include "core/files/ResString.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorStrings.h"
#include "protector/ProtectorAccount.h"
#include "protector/ProtectorLeftovers.h"
#include "protector/ProtectorFolder.h"
#include "protector/WalkFlush.h"
#include "tests/protector/ProtectorFolderFixture.h"
#include "tests/protector/AttributeRoom.h"
#include "tests/common/ImmutableFile.h"
#include "platform/Strings.h"

namespace walkcauses {

using namespace protectortest;
using testenv::PatternBytes;
using testenv::WriteFile;

using testenv::WhyNoImmutableFile;
using Immutable = testenv::ImmutableFile;

bool Says(const std::string& box, const std::string& words) { return box.find(words) != std::string::npos; }

// Whether the box blames a disk: the words of the room text, "Drive Space of [...]" and what
// Photo Protector needs more.
bool BlamesADisk(const std::string& box) {
    const std::string needs = LoadResString(IDS_PROTECTOR_ROOM_MISSING);
    return Says(box, LoadResString(57609)) || Says(box, needs.substr(0, needs.find('%')));
}

class WalkCausesTest : public ProtectorFolderFixture {
protected:
    bool LogInWith(const std::string& password) {
        scripts_ = {Login(kUser, password)};
        dialogs_.clear();
        return protector_.Login(nullptr);
    }
    // The one box the step showed.
    std::string OnlyBox() {
        EXPECT_EQ(boxes_.size(), 1u);
        const std::string box = boxes_.empty() ? "" : boxes_.back();
        boxes_.clear();
        return box;
    }
};

// An immutable photo cannot leave for its .ejp file, nor an immutable .ejp file for its photo:
// the box names it with its folder and the system's reason, blames no disk, and no second form
// is left beside it.
TEST_F(WalkCausesTest, AnImmutablePhotoIsNamedWithTheSystemsReasonAndNoDisk) {
    LogIn();
    fs::create_directories(Path("trip"));
    WriteFile(Path("free.jpg"), PatternBytes(3000, 'f'));
    WriteFile(Path("trip/stuck.jpg"), PatternBytes(3000, 's'));
    const std::string reason = std::strerror(EPERM);
    {
        Immutable stuck(Path("trip/stuck.jpg"));
        if (const std::string why = WhyNoImmutableFile(stuck); !why.empty())
            GTEST_SKIP() << why;
        EXPECT_FALSE(protector_.Logout(nullptr));
        const std::string box = OnlyBox();
        EXPECT_TRUE(Says(box, Path("trip") + "/stuck.jpg")) << box;
        EXPECT_TRUE(Says(box, reason)) << box;
        EXPECT_TRUE(Says(box, LoadResString(IDS_PROTECTOR_CAUSE_NOT_REMOVED))) << "the step that failed: " << box;
        EXPECT_FALSE(Says(box, LoadResString(IDS_PROTECTOR_CAUSE_NOT_NAMED))) << box;
        EXPECT_FALSE(BlamesADisk(box)) << box;
        EXPECT_FALSE(fs::exists(Path("trip/stuck.jpg.ejp"))) << "logout";
        EXPECT_TRUE(IsProtectedFile(Path("free.jpg.ejp")));
    }
    ASSERT_TRUE(protector_.Logout(nullptr));
    {
        Immutable stuck(Path("trip/stuck.jpg.ejp"));
        ASSERT_TRUE(stuck.IsSet());
        EXPECT_TRUE(LogInWith(kPassword));
        const std::string box = OnlyBox();
        EXPECT_TRUE(Says(box, Path("trip") + "/stuck.jpg.ejp")) << box;
        EXPECT_TRUE(Says(box, reason)) << box;
        EXPECT_TRUE(Says(box, LoadResString(IDS_PROTECTOR_CAUSE_NOT_REMOVED))) << "the step that failed: " << box;
        EXPECT_FALSE(Says(box, LoadResString(IDS_PROTECTOR_CAUSE_NOT_NAMED))) << box;
        EXPECT_FALSE(BlamesADisk(box)) << box;
        EXPECT_FALSE(Says(box, "another password")) << box;
        EXPECT_FALSE(fs::exists(Path("trip/stuck.jpg"))) << "login";
        EXPECT_TRUE(fs::exists(Path("free.jpg")));
    }
}

// Under a language file the box gives the system's reason in the file's words, not in the C
// library's English.
TEST_F(WalkCausesTest, AnImmutablePhotosReasonIsInTheLanguageFilesWords) {
    LogIn();
    WriteFile(Path("stuck.jpg"), PatternBytes(3000, 's'));
    Immutable stuck(Path("stuck.jpg"));
    if (const std::string why = WhyNoImmutableFile(stuck); !why.empty())
        GTEST_SKIP() << why;
    const std::string file = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    ASSERT_TRUE(WriteFile(file, "language\tde\n62650\tVorgang nicht zul\u00E4ssig\n") &&
                platform::StringTable::LoadLanguageFile(file));
    EXPECT_FALSE(protector_.Logout(nullptr));
    const std::string box = OnlyBox();
    platform::StringTable::DropLanguage();
    EXPECT_TRUE(Says(box, "Vorgang nicht zul\u00E4ssig")) << box;
    EXPECT_FALSE(Says(box, std::strerror(EPERM))) << box;
}

// Another program fills the disk after the room check, and a file's flush finds no room: the
// box names that photo, the disk and how much it lacks, at a logout and at a login alike.
TEST_F(WalkCausesTest, ADiskFilledMidwayIsNamedWithThePhotoTheDiskAndTheShortfall) {
    LogIn();
    SetProtectorWalkThreads(1);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        WriteFile(Path(name), PatternBytes(20000, name[0]));
    for (const bool logout : {true, false}) {
        const std::string label = logout ? "logout" : "login";
        bool full = false;
        int flushes = 0;
        CProtectorFolder::SetFreeSpaceProbe(
            [&full](const std::string&) -> uint64_t { return full ? 4096 : uint64_t{1} << 40; });
        // The second photo's flush finds the disk full, and so does its second try at the walk's
        // end (the third photo's flush got through, written over the first one's old form).
        SetProtectorWalkFlusher([&](const std::vector<int>& descriptors) {
            if (++flushes == 2 || flushes > 3) {
                full = true;
                errno = ENOSPC;
                return false;
            }
            for (const int fd : descriptors)
                fdatasync(fd);
            return true;
        });
        if (logout)
            EXPECT_FALSE(protector_.Logout(nullptr));
        else
            EXPECT_TRUE(LogInWith(kPassword));
        const std::vector<std::string> left =
            logout ? FindPlainProtectableFiles(folder_) : FindUndecipheredFiles(folder_);
        ASSERT_EQ(left.size(), 1u) << label;
        const std::string box = OnlyBox();
        EXPECT_TRUE(Says(box, left[0])) << label << ": " << box;
        EXPECT_TRUE(Says(box, "[" + FileSystemMountPoint(folder_) + "]")) << label << ": the disk: " << box;
        EXPECT_TRUE(Says(box, "more free space")) << label << ": the shortfall: " << box;
        EXPECT_FALSE(Says(box, "another password")) << label << ": " << box;

        // With room again the walk finishes.
        CProtectorFolder::SetFreeSpaceProbe({});
        SetProtectorWalkFlusher({});
        if (logout) {
            ASSERT_TRUE(protector_.Logout(nullptr));
            ASSERT_TRUE(FindPlainProtectableFiles(folder_).empty());
        } else {
            ASSERT_TRUE(protector_.Logout(nullptr));
            ASSERT_TRUE(LogInWith(kPassword));
            EXPECT_TRUE(FindUndecipheredFiles(folder_).empty());
        }
        boxes_.clear();
    }
}

// A copy of a locked photo's very bytes that cannot take its tags at the login: the box says that
// the locked photo stays beside the copy and why, not that it belongs to another password.
TEST_F(WalkCausesTest, ACopyThatCannotTakeThePhotosTagsIsNamedWithWhatHappened) {
    LogIn();
    const std::string bytes = PatternBytes(20000, 't'), tags = "holiday," + std::string(300, 'x');
    WriteFile(Path("tagged.jpg"), bytes);
    ASSERT_EQ(lsetxattr(Path("tagged.jpg").c_str(), "user.xdg.tags", tags.data(), tags.size(), 0), 0);
    ASSERT_TRUE(protector_.Logout(nullptr));
    WriteFile(Path("tagged.jpg"), bytes);
    FillAttributeRoom(Path("tagged.jpg"));

    EXPECT_TRUE(LogInWith(kPassword));
    const std::string box = OnlyBox();
    EXPECT_TRUE(Says(box, Path("tagged.jpg.ejp"))) << box;
    EXPECT_TRUE(Says(box, "tags")) << box;
    EXPECT_TRUE(Says(box, LoadResString(IDS_PROTECTOR_CAUSE_ATTRIBUTE_ROOM))) << box;
    EXPECT_FALSE(Says(box, std::strerror(ENOSPC))) << "no disk is full: " << box;
    EXPECT_FALSE(Says(box, "another password")) << box;
    EXPECT_TRUE(IsProtectedFile(Path("tagged.jpg.ejp")));

    EXPECT_TRUE(protector_.Logout(nullptr)) << "the copy gives way";
    EXPECT_TRUE(boxes_.empty());
}

// A password change deciphers everything under the old password first: a locked photo of the
// account's own that stays locked is named with the system's reason, not blamed on the disk, and
// the password stays.
TEST_F(WalkCausesTest, APasswordChangeNamesALockedPhotoThatStaysWithItsReason) {
    LogIn();
    WriteFile(Path("stuck.jpg"), PatternBytes(3000, 's'));
    ASSERT_EQ(EncryptToFile(account_, Path("stuck.jpg"), Path("stuck.jpg.ejp")), kEjpDone);
    fs::remove(Path("stuck.jpg"));
    Immutable stuck(Path("stuck.jpg.ejp"));
    if (const std::string why = WhyNoImmutableFile(stuck); !why.empty())
        GTEST_SKIP() << why;

    CProtectorAccount(account_, folder_).ApplyNewPassword("the new secret", nullptr);
    ASSERT_FALSE(boxes_.empty());
    const std::string box = boxes_.front();
    EXPECT_TRUE(Says(box, Path("stuck.jpg.ejp"))) << box;
    EXPECT_TRUE(Says(box, std::strerror(EPERM))) << box;
    EXPECT_FALSE(Says(box, "room")) << box;
    EXPECT_EQ(account_.m_szPassword, kPassword);
}

}  // namespace walkcauses
