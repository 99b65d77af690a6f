// The Photo Protector holds plain photos while its owner is logged in: a login leaves its folder
// to its owner alone, whatever mode an older version or the user gave it, and tells when it cannot.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "protector/ProtectorPrivacy.h"
#include "tests/common/ScopedUmask.h"
#include "tests/protector/ProtectorFolderFixture.h"

namespace {

using namespace protectortest;

// Gives the permission bits, including set-user, set-group and sticky, of what the path names,
// following a link; a failed stat gives 0, which no test expects, so a missing path fails the
// check.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class ProtectorPrivacyTest : public ProtectorFolderFixture {
protected:
    // Each test starts with a umask of 022, so new files and folders are readable by group and
    // others and a mode of 0700 can come only from the login.
    testenv::ScopedUmask usualMask_{022};
};

TEST_F(ProtectorPrivacyTest, ALoginLeavesTheFolderToItsOwnerAlone) {
    // Every starting mode, from open to all to already private, must end as 0700; 0701 shows that
    // even search-only access for others is taken away.
    for (const mode_t given : {0755, 0777, 0750, 0701, 0700}) {
        SCOPED_TRACE(given);
        StoreAccount();
        // Marked logged out so that each pass of the loop logs in afresh after the previous pass's
        // logout.
        account_.m_bLoggedIn = 0;
        ASSERT_EQ(chmod(folder_.c_str(), given), 0);
        scripts_ = {Login(kUser, kPassword)};
        dialogs_.clear();
        boxes_.clear();
        ASSERT_TRUE(protector_.Login(nullptr));
        EXPECT_EQ(ModeOf(folder_), 0700u);
        // No message box: a folder its owner holds is made private without telling the user.
        EXPECT_TRUE(boxes_.empty());
        ASSERT_TRUE(protector_.Logout(nullptr));
    }
}

TEST_F(ProtectorPrivacyTest, AFolderReachedThroughALinkIsMadePrivateWhereItLies) {
    const std::string elsewhere = testenv::MakeTempFolder("other disk") + "/kept";
    ASSERT_TRUE(fs::create_directory(elsewhere));
    ASSERT_EQ(chmod(elsewhere.c_str(), 0755), 0);
    const std::string link = testenv::MakeTempFolder("album") + "/Photo Protector";
    fs::create_directory_symlink(elsewhere, link);
    // The mode is changed on the folder the link points to, while the link itself stays a link.
    EXPECT_TRUE(KeepProtectorPrivate(link).isPrivate);
    EXPECT_EQ(ModeOf(elsewhere), 0700u);
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(ProtectorPrivacyTest, AnotherUsersFolderIsToldNotTaken) {
    // Giving the folder to another user id with chown is allowed only to root.
    if (geteuid() != 0)
        GTEST_SKIP() << "giving the folder to another user needs root";
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    ASSERT_EQ(chown(folder_.c_str(), 65534, 65534), 0);
    StoreAccount();
    scripts_ = {Login(kUser, kPassword)};
    ASSERT_TRUE(protector_.Login(nullptr));
    EXPECT_EQ(ModeOf(folder_), 0755u) << "another user's folder is not changed";
    ASSERT_EQ(boxes_.size(), 1u);
    // The one message box must name the folder and say it belongs to another user.
    EXPECT_NE(boxes_[0].find(folder_), std::string::npos) << boxes_[0];
    EXPECT_NE(boxes_[0].find("another user"), std::string::npos) << boxes_[0];
}

}  // namespace
