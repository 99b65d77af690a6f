// The Options panel's commands besides the move of the Folder-Album, run as their buttons run
// them over a started ZELapp: the two settings requests to the main frame, the change of
// password under the keyboard guard, and the help, tutorial and FAQ pages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/files/RegistryHelpers.h"
#include "core/files/ResString.h"
#include "keyguard/KeyboardGuard.h"
#include "platform/Messages.h"
#include "protector/AccountDialogRunner.h"
#include "protector/AccountDlg.h"
#include "protector/ChangePasswordDlg.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/MainFrame.h"
#include "zelapp/OptionsPanelDlg.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

// Saved as the account in SetUp; the password test logs in with this pair after each attempt to
// show that nothing changed.
constexpr const char* kOwner = "keeper of photos";
constexpr const char* kSecret = "the right secret";

// Keeps the settings requests that reach the main frame instead of opening their dialogs.
class SettingsRequests : public QObject {
public:
    struct Request {
        // Which settings dialog is asked for.
        WPARAM which;
        // The asking widget, or 0 when none is given.
        LPARAM from;
    };
    std::vector<Request> seen;

protected:
    // Consumes only UM_ALBUM_SETTINGS user messages, so the settings dialogs never open; every
    // other event passes on to the main frame.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != platform::CUserMessageEvent::EventType()) return false;
        auto* message = static_cast<platform::CUserMessageEvent*>(event);
        if (message->Message() != UM_ALBUM_SETTINGS) return false;
        seen.push_back({message->WParam(), message->LParam()});
        return true;
    }
};

// A started ZELapp with a Photo Protector account; the panel's owner stands for the organizer.
class OptionsCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the stored registry subtree so that the account and settings start empty for each
        // test.
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
        zeltest::MakeProgramFolder({}, {});
        // Answers the drive dialog without asking, with a fresh Folder-Album under a home folder
        // made for the test.
        parts_.driveDialog = [](bool, const std::string&) {
            const std::string root = zeltest::MakeHomeFolder("opt") + "/Folder-Album";
            fs::create_directories(root);
            return root;
        };
        app_ = std::make_unique<CZELApp>(parts_);
        ASSERT_TRUE(app_->InitInstance({}));
        app_->m_Account.m_OptionBlock.userName = kOwner;
        app_->m_Account.m_szPassword = kSecret;
        ASSERT_TRUE(app_->m_Account.SaveOptionBlock());
    }
    void TearDown() override {
        // Puts back the empty runner and logs out before exiting, so no scripted dialog or login
        // outlives the test.
        SetAccountDialogRunner({});
        app_->m_Account.m_bLoggedIn = 0;
        app_->ExitInstance();
    }

    ZelAppParts parts_;
    std::unique_ptr<CZELApp> app_;
    // Plain parent widget for each panel.
    QWidget organizer_;
};

TEST_F(OptionsCommands, SettingsCommandsAskTheMainFrame) {
    SettingsRequests requests;
    app_->MainFrame()->installEventFilter(&requests);
    COptionsPanelDlg panel(&organizer_);
    // Both commands post their requests instead of sending them, so nothing reaches the filter
    // until the posted events are delivered to the main frame.
    panel.OnCommand(1850);
    panel.OnCommand(1851);
    EXPECT_TRUE(requests.seen.empty()) << "posted: the dialogs open after the command returns";
    QCoreApplication::sendPostedEvents(app_->MainFrame());
    ASSERT_EQ(requests.seen.size(), 2u);
    EXPECT_EQ(requests.seen[0].which, 1u) << "the default album settings";
    EXPECT_EQ(requests.seen[0].from, 0);
    EXPECT_EQ(requests.seen[1].which, 2u) << "the organizer's settings";
    // The second request carries the panel itself as its sender.
    EXPECT_EQ(requests.seen[1].from, reinterpret_cast<LPARAM>(static_cast<QWidget*>(&panel)));
    app_->MainFrame()->removeEventFilter(&requests);
}

// The guard is taken while the passwords are typed and given back however the dialog ends.
TEST_F(OptionsCommands, ChangeOfPasswordHoldsTheKeyboardGuardOnlyWhileItRuns) {
    COptionsPanelDlg panel(&organizer_);
    zeltest::ScriptedMessageBoxes boxes;
    int dialogs = 0;
    SetAccountDialogRunner([&](CAccountDlg&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    // While logged out, the command only shows the 57614 notice and never runs the account dialog.
    panel.OnCommand(1853);
    EXPECT_EQ(dialogs, 0) << "only while logged in";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, LoadResString(57614));

    app_->m_Account.m_bLoggedIn = 1;
    const struct {
        const char* what;
        const char* oldPassword;  // nullptr: Cancel
        uint32_t told;            // the refusal shown after the dialog, 0 for none
    } cases[] = {{"cancel", nullptr, 0}, {"wrong old password", "not the secret", 57795}};
    for (const auto& c : cases) {
        boxes.shown.clear();
        // Recorded inside the runner, that is, while the dialog is up.
        KeyboardGuardState during = KeyboardGuardState::Released;
        SetAccountDialogRunner([&](CAccountDlg& dialog) {
            during = CurrentKeyboardGuard().state;
            // The cancel case closes without typing anything.
            if (!c.oldPassword) return int(QDialog::Rejected);
            const auto type = [&](int id, const char* text) {
                dialog.findChild<QLineEdit*>(QString::number(id))->setText(text);
            };
            type(CChangePasswordDlg::IDC_OLD_PASSWORD, c.oldPassword);
            type(CChangePasswordDlg::IDC_NEW_PASSWORD, "a new secret");
            type(CChangePasswordDlg::IDC_CONFIRM, "a new secret");
            // The wrong old password is refused after the dialog closes, with the 57795 box.
            dialog.findChild<QPushButton*>(QString::number(CChangePasswordDlg::IDC_OK))->click();
            return dialog.result();
        });
        panel.OnCommand(1853);
        EXPECT_NE(during, KeyboardGuardState::Released) << c.what << ": taken for the dialog";
        // After OnCommand returns, the guard must be released on both paths, cancel and refusal.
        EXPECT_EQ(CurrentKeyboardGuard().state, KeyboardGuardState::Released)
            << c.what << ": given back";
        ASSERT_EQ(boxes.shown.size(), c.told ? 1u : 0u) << c.what;
        if (c.told) {
            EXPECT_EQ(boxes.shown[0].text, LoadResString(c.told));
        }
        // A fresh record reads the stored account; logging in with the original secret shows that
        // neither case changed it.
        AccountRecord stored;
        EXPECT_TRUE(stored.CheckLogin(kOwner, kSecret)) << c.what << ": the password stays";
    }
}

// The help, its first steps as the tutorial, and the FAQ page go to the desktop's opener.
TEST_F(OptionsCommands, HelpTutorialAndFaqOpenWithTheDesktop) {
    const std::string bin = testenv::MakeTempFolder("opener");
    const std::string log = bin + "/opened.txt";
    // The opener script appends each argument it gets as one line of the log. With it first on
    // PATH, the panel's opens land in the log instead of a real browser.
    testenv::WriteFile(bin + "/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + log + "'\n");
    // owner_all includes execute, so the shell can run the script.
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    const std::string path = getenv("PATH");
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    COptionsPanelDlg panel(&organizer_);
    // The three commands each open one target; the opener runs apart from the test, so the log is
    // polled below.
    for (int id : {1854, 1855, 1856}) panel.OnCommand(id);
    QElapsedTimer waited;
    waited.start();
    const auto lines = [&log] {
        const std::string text = testenv::ReadFile(log);
        return std::count(text.begin(), text.end(), '\n');
    };
    while (lines() < 3 && waited.elapsed() < testenv::kEventLimitMs) QThread::msleep(20);
    // PATH is restored before the checks, so a failed expectation cannot leave the script on PATH.
    setenv("PATH", path.c_str(), 1);
    const std::string opened = testenv::ReadFile(log);
    const std::string help = COptionsPanelDlg::HelpPagePath();
    // One target is the help page as a file URL with a tutorial fragment, one is the plain page
    // path, and one is an https address.
    EXPECT_NE(opened.find("file://" + help + "#tutorial\n"), std::string::npos) << opened;
    EXPECT_NE(opened.find(help + "\n"), std::string::npos) << opened;
    EXPECT_NE(opened.find("https://"), std::string::npos) << opened;
    EXPECT_NE(testenv::ReadFile(help).find("Getting started"), std::string::npos);
}

}  // namespace
