#pragma once
// The Photo Protector tests' stand-in for the user: scripted account dialogs and recorded
// message boxes, over an account record of the test's own registry store.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/account/AccountRecord.h"
#include "core/ui/ZelMessageBox.h"
#include "protector/AccountDialogRunner.h"
#include "protector/ChangePasswordDlg.h"
#include "protector/EjpLoginDlg.h"
#include "protector/NewAccountDlg.h"
#include "protector/ProtectorLoginDlg.h"
#include "protector/ProtectorStrings.h"
#include "protector/ProtectorWalk.h"
#include "tests/common/TestEnvironment.h"

namespace protectortest {

namespace fs = std::filesystem;

inline const std::string kUser = "photographer";
inline const std::string kPassword = "a long secret";

// Every regular file below the folder by relative path, with its bytes.
inline std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] =
                testenv::ReadFile(entry.path().string());
    return files;
}

// Stands in for the user: each dialog run takes the next script, which types and presses.
class AccountFixture : public ::testing::Test {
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

}  // namespace protectortest
