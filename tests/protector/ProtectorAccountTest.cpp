#include <gtest/gtest.h>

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
#include "protector/ProtectorLoginDlg.h"
#include "protector/ProtectorStrings.h"
#include "protector/ProtectorWalk.h"
#include "tests/common/TestEnvironment.h"
#include "zelapp/ZELApp.h"

namespace {

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

const std::string kUser = "photographer";
const std::string kPassword = "a long secret";

// Stands in for the user: each dialog run takes the next script, which types and presses.
class ProtectorAccountTest : public ::testing::Test {
protected:
    using Script = std::function<void(CAccountDlg&)>;

    platform::Registry registry_{testenv::MakeTempFolder("registry") + "/registry.db"};
    AccountRecord account_{registry_};
    std::string folder_ = testenv::MakeTempFolder("album") + "/Photo Protector";
    std::vector<Script> scripts_;
    std::vector<std::string> dialogs_;  // class names of the dialogs run, in order
    std::vector<std::string> boxes_;    // texts of the message boxes shown
    AccountDialogRunner previousRunner_;
    zel::MessageBoxAnswerer previousAnswerer_;

    void SetUp() override {
        RegisterProtectorStrings();
        fs::create_directories(folder_);
        previousRunner_ = SetAccountDialogRunner([this](CAccountDlg& dialog) {
            dialogs_.push_back(DialogName(dialog));
            if (dialogs_.size() <= scripts_.size())
                scripts_[dialogs_.size() - 1](dialog);
            return dialog.result();
        });
        previousAnswerer_ = zel::SetZelMessageBoxAnswerer(
            [this](const std::string& text, const std::string&, uint32_t) {
                boxes_.push_back(text);
                return 1;
            });
    }
    void TearDown() override {
        SetAccountDialogRunner(previousRunner_);
        zel::SetZelMessageBoxAnswerer(previousAnswerer_);
    }

    static std::string DialogName(CAccountDlg& dialog) {
        if (dynamic_cast<CNewAccountDlg*>(&dialog)) return "new account";
        if (dynamic_cast<CProtectorLoginDlg*>(&dialog)) return "login";
        if (dynamic_cast<CChangePasswordDlg*>(&dialog)) return "change password";
        if (dynamic_cast<CEjpLoginDlg*>(&dialog)) return "file login";
        return "other";
    }

    // Types the texts into the edits with these ids, then presses the button (0: none).
    static Script Type(std::vector<std::pair<int, std::string>> texts, int button) {
        return [texts, button](CAccountDlg& dialog) {
            for (const auto& [id, text] : texts)
                dialog.findChild<QLineEdit*>(QString::number(id))
                    ->setText(QString::fromStdString(text));
            if (button)
                dialog.findChild<QPushButton*>(QString::number(button))->click();
        };
    }
    static Script Login(const std::string& user, const std::string& password) {
        return Type({{CProtectorLoginDlg::IDC_USER_NAME, user},
                     {CProtectorLoginDlg::IDC_PASSWORD, password}},
                    CProtectorLoginDlg::IDC_OK);
    }

    void StoreAccount() {
        account_.m_OptionBlock.userName = kUser;
        account_.m_szPassword = kPassword;
        ASSERT_TRUE(account_.SaveOptionBlock());
        account_.m_szPassword.clear();
    }
    // Logout enciphers the folder; a fresh login with the password deciphers it again.
    void LogOutAndInAgain(const std::string& password) {
        ASSERT_TRUE(ProtectFolderTree(account_, folder_, true, nullptr));
        AccountRecord later(registry_);
        ASSERT_TRUE(later.CheckLogin(kUser, password));
        later.LoadOptionBlock();
        ASSERT_TRUE(ProtectFolderTree(later, folder_, false, nullptr));
    }
    void LogIn() {
        StoreAccount();
        ASSERT_TRUE(account_.CheckLogin(kUser, kPassword));
        account_.m_bLoggedIn = 1;
    }
};

TEST_F(ProtectorAccountTest, FirstLoginCreatesTheAccountAndRemembersTheUser) {
    scripts_ = {Type({{CNewAccountDlg::IDC_USER_NAME, kUser},
                      {CNewAccountDlg::IDC_PASSWORD, kPassword},
                      {CNewAccountDlg::IDC_CONFIRM, kPassword}},
                     CNewAccountDlg::IDC_OK)};
    CProtectorAccount protector(account_, folder_);
    EXPECT_TRUE(protector.LoginOrCreateAccount());
    EXPECT_EQ(dialogs_, std::vector<std::string>{"new account"});
    EXPECT_EQ(account_.m_szPassword, kPassword);
    EXPECT_EQ(account_.RememberedUser(), kUser);
    AccountRecord stored(registry_);
    EXPECT_TRUE(stored.CheckLogin(kUser, kPassword));
}

TEST_F(ProtectorAccountTest, CancelledAccountCreationStoresNothing) {
    scripts_ = {Type({}, CNewAccountDlg::IDC_CANCEL)};
    CProtectorAccount protector(account_, folder_);
    EXPECT_FALSE(protector.LoginOrCreateAccount());
    EXPECT_TRUE(account_.m_szPassword.empty());
    AccountRecord stored(registry_);
    stored.LoadOptionBlock();
    EXPECT_TRUE(stored.m_OptionBlock.userName.empty());
}

TEST_F(ProtectorAccountTest, LoginAcceptsTheAccountsPairAndRefusesOthers) {
    StoreAccount();
    struct Case {
        std::vector<Script> tries;
        bool loggedIn;
    };
    const std::vector<Case> cases = {
        {{Login(kUser, kPassword)}, true},
        {{[](CAccountDlg& dialog) {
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
        account_.m_szPassword.clear();
        CProtectorAccount protector(account_, folder_);
        EXPECT_EQ(protector.LoginOrCreateAccount(), c.loggedIn);
        EXPECT_EQ(dialogs_, std::vector<std::string>{"login"});
        EXPECT_EQ(account_.m_szPassword, c.loggedIn ? kPassword : "");
        EXPECT_EQ(account_.m_OptionBlock.userName, kUser);
    }
}

TEST_F(ProtectorAccountTest, ChangeOfPasswordNeedsALogin) {
    StoreAccount();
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
        EXPECT_EQ(account_.m_szPassword, kPassword);
    }
    boxes_.clear();
    dialogs_.clear();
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
    EXPECT_EQ(ReadFile(folder_ + "/trip/stray.jpg"), "stray photo");
    EXPECT_FALSE(fs::exists(folder_ + "/trip/stray.jpg.ejp"));

    // Logout under the new password, then a login with it brings every photo back.
    LogOutAndInAgain(newPassword);
    EXPECT_EQ(ReadFile(folder_ + "/plain.jpg"), "already plain");
    EXPECT_EQ(ReadFile(folder_ + "/trip/stray.jpg"), "stray photo");
}

TEST_F(ProtectorAccountTest, PasswordThatCannotBeStoredLeavesTheOldOneInUse) {
    LogIn();
    WriteFile(folder_ + "/photo.jpg", "photo");
    // Longer than the record holds, so saving it fails.
    CProtectorAccount(account_, folder_).ApplyNewPassword(std::string(40, 'n'), nullptr);
    EXPECT_EQ(boxes_, std::vector<std::string>{LoadResString(57794)});
    EXPECT_EQ(account_.m_szPassword, kPassword);

    LogOutAndInAgain(kPassword);
    EXPECT_EQ(ReadFile(folder_ + "/photo.jpg"), "photo");
}

// ZELapp started with an .ejp file: the pair typed in the one-file login writes the plain file
// beside it and the program ends; the .ejp file stays as it was.
TEST_F(ProtectorAccountTest, EjpFileOnTheCommandLineOpensTheOneFileLogin) {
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
    const std::vector<Case> cases = {
        {"beach.jpg.ejp", fileLogin(kUser, kPassword), true},
        {"CAPS.JPG.EJP", fileLogin(kUser, kPassword), true},
        {"wrong.jpg.ejp",
         [&](CAccountDlg& dialog) {
             for (int i = 0; i < 3; ++i) fileLogin(kUser, "a wrong secret")(dialog);
         },
         false},
    };
    for (const Case& c : cases) {
        dialogs_.clear();
        scripts_ = {c.script};
        const std::string ejp = folder_ + "/" + c.name;
        const std::string target = DecryptedName(ejp);
        WriteFile(target, "photo " + c.name);
        ASSERT_EQ(EncryptToFile(account_, target, ejp), kEjpDone);
        fs::remove(target);
        const std::string stored = ReadFile(ejp);

        zel::ZelAppParts parts;
        zel::CZELApp app(std::move(parts));
        EXPECT_FALSE(app.InitInstance({ejp})) << c.name;
        EXPECT_EQ(dialogs_, std::vector<std::string>{"file login"});
        EXPECT_EQ(fs::exists(target), c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(ReadFile(target), "photo " + c.name);
        }
        EXPECT_EQ(ReadFile(ejp), stored);
    }
}

}  // namespace
