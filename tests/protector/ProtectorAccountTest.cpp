/*
 * Runs the Photo Protector's account flows through their dialogs: creating the first account,
 * logging in, changing the password, and opening one .ejp file given on the command line. Each
 * test sets scripts_ to Script actions played into the dialogs as they open, then checks dialogs_
 * for which dialogs opened, boxes_ for the messages shown, the in-memory account_, and an
 * AccountRecord read afresh from registry_. scripts_ must be set before the call that opens a
 * dialog. Several tests end with a logout and login to show that photos still come back under
 * whichever password ended in use.
 */
#include <gtest/gtest.h>

#include "core/files/DiskDrives.h"

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/account/AccountRecord.h"
#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "protector/AccountDialogRunner.h"
#include "protector/ChangePasswordDlg.h"
#include "protector/EjpCommandLine.h"
#include "protector/EjpFile.h"
#include "protector/EjpLoginDlg.h"
#include "protector/NewAccountDlg.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorAccount.h"
#include "protector/ProtectorFolder.h"
#include "protector/ProtectorLoginDlg.h"
#include "protector/ProtectorStrings.h"
#include "protector/ProtectorWalk.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestEnvironment.h"
#include "tests/protector/AccountFixture.h"
#include "zelapp/ZELApp.h"

namespace {

using namespace protectortest;
using testenv::ReadFile;
using testenv::WriteFile;
using ProtectorAccountTest = AccountFixture;

TEST_F(ProtectorAccountTest, FirstLoginCreatesTheAccountAndRemembersTheUser) {
    // User name, password and an equal confirmation, then OK, so the new account is created.
    scripts_ = {Type({{CNewAccountDlg::IDC_USER_NAME, kUser},
                      {CNewAccountDlg::IDC_PASSWORD, kPassword},
                      {CNewAccountDlg::IDC_CONFIRM, kPassword}},
                     CNewAccountDlg::IDC_OK)};
    CProtectorAccount protector(account_, folder_);
    EXPECT_TRUE(protector.LoginOrCreateAccount(nullptr));
    // No account was stored, so only the new-account dialog opens and no login dialog follows it.
    EXPECT_EQ(dialogs_, std::vector<std::string>{"new account"});
    EXPECT_EQ(account_.m_szPassword, kPassword);
    EXPECT_EQ(account_.RememberedUser(), kUser);
    // A fresh record over the same registry reads what was saved rather than account_, so this
    // proves the pair reached storage.
    AccountRecord stored(registry_);
    EXPECT_TRUE(stored.CheckLogin(kUser, kPassword));
}

TEST_F(ProtectorAccountTest, CancelledAccountCreationStoresNothing) {
    // Cancel with nothing typed.
    scripts_ = {Type({}, CNewAccountDlg::IDC_CANCEL)};
    CProtectorAccount protector(account_, folder_);
    EXPECT_FALSE(protector.LoginOrCreateAccount(nullptr));
    EXPECT_TRUE(account_.m_szPassword.empty());
    AccountRecord stored(registry_);
    // The stored options are loaded so that an empty user name shows nothing was written.
    stored.LoadOptionBlock();
    EXPECT_TRUE(stored.m_OptionBlock.userName.empty());
}

TEST_F(ProtectorAccountTest, LoginAcceptsTheAccountsPairAndRefusesOthers) {
    StoreAccount();
    struct Case {
        std::vector<Script> tries;
        bool loggedIn;
    };
    // The cases are the right pair, three wrong tries in one dialog, and a cancel.
    const std::vector<Case> cases = {
        {{Login(kUser, kPassword)}, true},
        {{[](CAccountDlg& dialog) {
             // One script makes all three tries in the same dialog: two wrong secrets, then a
             // stranger's name with the right password, so only the pair as a whole is accepted.
             Login(kUser, "a wrong secret")(dialog);
             Login(kUser, "A LONG SECRET")(dialog);
             Login("someone else", kPassword)(dialog);
         }},
         false},
        {{Type({}, CProtectorLoginDlg::IDC_CANCEL)}, false},
    };
    for (const Case& c : cases) {
        dialogs_.clear();
        scripts_ = c.tries;
        // Cleared each round, so a password left from the previous case cannot pass as this case's
        // login.
        account_.m_szPassword.clear();
        CProtectorAccount protector(account_, folder_);
        EXPECT_EQ(protector.LoginOrCreateAccount(nullptr), c.loggedIn);
        EXPECT_EQ(dialogs_, std::vector<std::string>{"login"});
        EXPECT_EQ(account_.m_szPassword, c.loggedIn ? kPassword : "");
        // The user name is kUser even after a failed login, because it comes from the stored
        // account.
        EXPECT_EQ(account_.m_OptionBlock.userName, kUser);
    }
}

TEST_F(ProtectorAccountTest, ChangeOfPasswordNeedsALogin) {
    StoreAccount();
    // Without LogIn no dialog opens; only box 57614 is shown.
    CProtectorAccount(account_, folder_).ChangePassword(nullptr);
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_EQ(boxes_, std::vector<std::string>{LoadResString(57614)});
}

TEST_F(ProtectorAccountTest, ChangeOfPasswordRefusesWrongOldOrUnequalNewPasswords) {
    LogIn();
    struct Case {
        std::string oldPassword, newPassword, confirmation;
        std::vector<std::string> boxes;
    };
    // One case has a wrong old password; the other has a confirmation that differs from the new
    // password by one letter's case. Each gets its own box.
    const std::vector<Case> cases = {
        {"A long secret", "another secret", "another secret", {LoadResString(57795)}},
        {kPassword, "another secret", "another Secret", {LoadResString(57796)}},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        dialogs_.clear();
        scripts_ = {Type({{CChangePasswordDlg::IDC_OLD_PASSWORD, c.oldPassword},
                          {CChangePasswordDlg::IDC_NEW_PASSWORD, c.newPassword},
                          {CChangePasswordDlg::IDC_CONFIRM, c.confirmation}},
                         CChangePasswordDlg::IDC_OK)};
        CProtectorAccount(account_, folder_).ChangePassword(nullptr);
        EXPECT_EQ(boxes_, c.boxes);
        // After each refusal the password in use is unchanged.
        EXPECT_EQ(account_.m_szPassword, kPassword);
    }
    boxes_.clear();
    dialogs_.clear();
    // A cancel still opens the dialog but shows no box, and the stored pair stays the old one.
    scripts_ = {Type({}, CChangePasswordDlg::IDC_CANCEL)};
    CProtectorAccount(account_, folder_).ChangePassword(nullptr);
    EXPECT_EQ(dialogs_, std::vector<std::string>{"change password"});
    EXPECT_TRUE(boxes_.empty());
    AccountRecord stored(registry_);
    EXPECT_TRUE(stored.CheckLogin(kUser, kPassword));
}

TEST_F(ProtectorAccountTest, NewPasswordDeciphersStrayFilesAndRestoresEveryPhotoLater) {
    LogIn();
    WriteFile(folder_ + "/plain.jpg", "already plain");
    WriteFile(folder_ + "/trip/stray.jpg", "stray photo");
    // The stray is enciphered under the old password and its plain copy removed, so the .ejp is
    // the photo's only copy.
    ASSERT_EQ(EncryptToFile(account_, folder_ + "/trip/stray.jpg", folder_ + "/trip/stray.jpg.ejp"),
              kEjpDone);
    fs::remove(folder_ + "/trip/stray.jpg");

    const std::string newPassword = "the new secret";
    scripts_ = {Type({{CChangePasswordDlg::IDC_OLD_PASSWORD, kPassword},
                      {CChangePasswordDlg::IDC_NEW_PASSWORD, newPassword},
                      {CChangePasswordDlg::IDC_CONFIRM, newPassword}},
                     CChangePasswordDlg::IDC_OK)};
    CProtectorAccount(account_, folder_).ChangePassword(nullptr);
    EXPECT_EQ(boxes_, std::vector<std::string>{LoadResString(57805)});
    EXPECT_EQ(account_.m_szPassword, newPassword);
    // The change deciphered the stray back to its plain name and removed its .ejp, rather than
    // leaving it under the old password.
    EXPECT_EQ(ReadFile(folder_ + "/trip/stray.jpg"), "stray photo");
    EXPECT_FALSE(fs::exists(folder_ + "/trip/stray.jpg.ejp"));

    // Logout under the new password, then a login with it brings every photo back.
    LogOutAndInAgain(newPassword);
    // Both the file that was already plain and the stray come back after a logout and login under
    // the new password.
    EXPECT_EQ(ReadFile(folder_ + "/plain.jpg"), "already plain");
    EXPECT_EQ(ReadFile(folder_ + "/trip/stray.jpg"), "stray photo");
}

TEST_F(ProtectorAccountTest, PasswordThatCannotBeStoredLeavesTheOldOneInUse) {
    LogIn();
    WriteFile(folder_ + "/photo.jpg", "photo");
    // Longer than the record holds, so saving it fails.
    CProtectorAccount(account_, folder_).ApplyNewPassword(std::string(40, 'n'), nullptr);
    // A 40-character password fails to save: box 57794 is shown and the old password stays in use.
    EXPECT_EQ(boxes_, std::vector<std::string>{LoadResString(57794)});
    EXPECT_EQ(account_.m_szPassword, kPassword);

    LogOutAndInAgain(kPassword);
    // The old password still restores the photo after a logout and login.
    EXPECT_EQ(ReadFile(folder_ + "/photo.jpg"), "photo");
}

TEST_F(ProtectorAccountTest, PasswordStaysWhileAnyFileCannotBeDeciphered) {
    LogIn();
    WriteFile(folder_ + "/mine.jpg", "mine");
    // Enciphered by another account: the old password cannot open it.
    WriteFile(folder_ + "/theirs.jpg", "theirs");
    // Enciphered under another user's pair, so the account's password cannot open it.
    ASSERT_EQ(EncryptFileAs(account_, folder_ + "/theirs.jpg", folder_ + "/theirs.jpg.ejp",
                            "someone else", "their own secret"),
              kEjpDone);
    fs::remove(folder_ + "/theirs.jpg");

    int undeciphered = 0;
    // The re-encryption fails and reports through the last argument how many files it could not
    // decipher, here 1; neither the password in memory nor the stored one changes.
    EXPECT_FALSE(CProtectorAccount(account_, folder_)
                     .ReencryptProtector(kPassword, "the new secret", nullptr, &undeciphered));
    EXPECT_EQ(undeciphered, 1);
    EXPECT_EQ(account_.m_szPassword, kPassword);
    AccountRecord stored(registry_);
    EXPECT_TRUE(stored.CheckLogin(kUser, kPassword));

    // The same state through ApplyNewPassword gives exactly one box, which says the password has
    // not been changed.
    CProtectorAccount(account_, folder_).ApplyNewPassword("the new secret", nullptr);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("has not been changed"), std::string::npos) << boxes_[0];
    LogOutAndInAgain(kPassword);
    EXPECT_EQ(ReadFile(folder_ + "/mine.jpg"), "mine");
}

// A password change on a disk without room for what it must decipher first: the user learns that
// the disk, named, is short and by how much; the password is neither blamed nor changed, and
// nothing is touched. With room again the change goes through.
TEST_F(ProtectorAccountTest, PasswordChangeOnAFullDiskNamesTheDiskAndTheShortfall) {
    LogIn();
    WriteFile(folder_ + "/stray.jpg", testenv::PatternBytes(300000, 's'));
    ASSERT_EQ(EncryptToFile(account_, folder_ + "/stray.jpg", folder_ + "/stray.jpg.ejp"),
              kEjpDone);
    fs::remove(folder_ + "/stray.jpg");
    const std::string locked = ReadFile(folder_ + "/stray.jpg.ejp");
    // The probe reports 100000 free bytes for any path, too few for the 300000-byte photo. The
    // size limit applies only inside the braces, and the probe is reset before the checks, so the
    // second attempt meets neither.
    CProtectorFolder::SetFreeSpaceProbe([](const std::string&) { return uint64_t{100000}; });
    {
        testenv::FileSizeLimit full(100000);
        CProtectorAccount(account_, folder_).ApplyNewPassword("the new secret", nullptr);
    }
    CProtectorFolder::SetFreeSpaceProbe({});
    ASSERT_FALSE(boxes_.empty());
    // Using rfind with position 0 checks that the first box begins with the text naming the
    // folder's mount point.
    EXPECT_EQ(boxes_[0].rfind("Drive Space of [" + FileSystemMountPoint(folder_) + "] is not enough!", 0), 0u)
        << boxes_[0];
    EXPECT_NE(boxes_[0].find("more free space"), std::string::npos) << boxes_[0];
    // No box blames the password.
    for (const std::string& box : boxes_)
        EXPECT_EQ(box.find("password"), std::string::npos) << "the password is not blamed: " << box;
    EXPECT_EQ(account_.m_szPassword, kPassword);
    EXPECT_TRUE(AccountRecord(registry_).CheckLogin(kUser, kPassword));
    // The locked file is still byte for byte as it was.
    EXPECT_TRUE(ReadFile(folder_ + "/stray.jpg.ejp") == locked);

    boxes_.clear();
    // Without the low probe and the limit, the same change succeeds with box 57805 and the stray
    // photo comes out plain.
    CProtectorAccount(account_, folder_).ApplyNewPassword("the new secret", nullptr);
    EXPECT_EQ(boxes_, std::vector<std::string>{LoadResString(57805)});
    EXPECT_EQ(ReadFile(folder_ + "/stray.jpg"), testenv::PatternBytes(300000, 's'));
}

// ZELapp started with an .ejp file: the pair typed in the one-file login writes the plain file
// beside it and the program ends; the .ejp file stays as it was.
TEST_F(ProtectorAccountTest, EjpFileOnTheCommandLineOpensTheOneFileLogin) {
    // A logged-in pair lets EncryptToFile write files that the one-file login can open with that
    // same pair.
    account_.m_OptionBlock.userName = kUser;
    account_.m_szPassword = kPassword;
    const auto fileLogin = [](const std::string& user, const std::string& password) {
        return Type({{CEjpLoginDlg::IDC_USER_NAME, user}, {CEjpLoginDlg::IDC_PASSWORD, password}},
                    CEjpLoginDlg::IDC_OK);
    };
    struct Case {
        std::string name;
        Script script;
        bool written;
    };
    // The extension in lower case, the same in capitals, and a script that only ever types a wrong
    // password.
    const std::vector<Case> cases = {
        {"beach.jpg.ejp", fileLogin(kUser, kPassword), true},
        {"CAPS.JPG.EJP", fileLogin(kUser, kPassword), true},
        {"wrong.jpg.ejp",
         [&](CAccountDlg& dialog) {
             // Three wrong tries in one dialog, after which nothing is written.
             for (int i = 0; i < 3; ++i) fileLogin(kUser, "a wrong secret")(dialog);
         },
         false},
    };
    for (const Case& c : cases) {
        dialogs_.clear();
        scripts_ = {c.script};
        const std::string ejp = folder_ + "/" + c.name;
        // The plain path is written, enciphered and then removed, so whether it exists afterwards
        // shows only whether the login wrote it.
        const std::string target = DecryptedName(ejp);
        WriteFile(target, "photo " + c.name);
        ASSERT_EQ(EncryptToFile(account_, target, ejp), kEjpDone);
        fs::remove(target);
        const std::string stored = ReadFile(ejp);

        zel::ZelAppParts parts;
        zel::CZELApp app(std::move(parts));
        // InitInstance returns false, so the program ends after the one-file login instead of
        // going on.
        EXPECT_FALSE(app.InitInstance({ejp})) << c.name;
        EXPECT_EQ(dialogs_, std::vector<std::string>{"file login"});
        EXPECT_EQ(fs::exists(target), c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(ReadFile(target), "photo " + c.name);
        }
        // The .ejp is unchanged whether or not the login succeeded.
        EXPECT_EQ(ReadFile(ejp), stored);
    }
}

// The one-file login writes over nothing: with the plain name taken, the photo comes out under a
// free name, and the user is told where.
TEST_F(ProtectorAccountTest, OneFileLoginKeepsAFileOfItsNameAndTellsWhereThePhotoWent) {
    account_.m_OptionBlock.userName = kUser;
    account_.m_szPassword = kPassword;
    const std::string ejp = folder_ + "/beach.jpg.ejp";
    WriteFile(folder_ + "/beach.jpg", "the photo");
    ASSERT_EQ(EncryptToFile(account_, folder_ + "/beach.jpg", ejp), kEjpDone);
    // The plain name is now taken by a different file with different bytes.
    WriteFile(folder_ + "/beach.jpg", "another photo of that name");

    scripts_ = {Type({{CEjpLoginDlg::IDC_USER_NAME, kUser}, {CEjpLoginDlg::IDC_PASSWORD, kPassword}},
                     CEjpLoginDlg::IDC_OK)};
    zel::ZelAppParts parts;
    zel::CZELApp app(std::move(parts));
    EXPECT_FALSE(app.InitInstance({ejp}));
    EXPECT_EQ(ReadFile(folder_ + "/beach.jpg"), "another photo of that name");
    // The existing file keeps its bytes, and the deciphered photo goes to the name with the "Copy
    // of " prefix.
    EXPECT_EQ(ReadFile(folder_ + "/Copy of beach.jpg"), "the photo");
    ASSERT_EQ(boxes_.size(), 1u);
    // The one box shown names the file the photo was written to.
    EXPECT_NE(boxes_[0].find("Copy of beach.jpg"), std::string::npos) << boxes_[0];
}

}  // namespace
