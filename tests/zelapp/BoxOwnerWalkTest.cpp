// Each box and dialog ZELapp shows belongs to the window that asked for it: it names that window
// as its parent, so the window system keeps it above that window (a compositor that is not told
// lets a click on the organizer raise it over its own modal box, which then looks frozen).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <functional>
#include <string>
#include <thread>

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/files/YesNoQuestion.h"
#include "core/ui/HyperlinkLabel.h"
#include "core/ui/YesNoBox.h"
#include "core/ui/ZelMessageBox.h"
#include "create/VcdProgressDlg.h"
#include "protector/ChangePasswordDlg.h"
#include "protector/ProtectorAccount.h"
#include "tests/common/ShownWindows.h"
#include "tests/common/WaitLimits.h"
#include "tests/zelapp/OrganizerInZelApp.h"
#include "zelapp/OutputHandlers.h"

namespace {

class BoxOwnerWalk : public OrganizerInZelApp {
public:
    using OrganizerInZelApp::app_;
    using OrganizerInZelApp::frame_;
    using OrganizerInZelApp::view_;

protected:
    zel::MessageBoxAnswerer scripted_;
    YesNoAnswerer yesNo_;

    // The real boxes show: the walk looks at them and answers them itself.
    void SetUp() override {
        OrganizerInZelApp::SetUp();
        Open();
        scripted_ = zel::SetZelMessageBoxAnswerer({});
        yesNo_ = SetYesNoAnswerer({});
    }
    void TearDown() override {
        SetYesNoAnswerer(yesNo_);
        zel::SetZelMessageBoxAnswerer(scripted_);
        OrganizerInZelApp::TearDown();
    }
};

// Drives one path that shows windows, recording from `walk.Watch()` on, and answers the window
// that asked for them.
using Path = std::function<QWidget*(BoxOwnerWalk& test, testenv::ShownWindows& walk)>;

struct WalkCase {
    const char* path;
    Path drive;
};

TEST_F(BoxOwnerWalk, EveryBoxNamesTheWindowThatAskedAsItsParent) {
    const std::vector<WalkCase> cases = {
        {"the file manager's \"uninstall\" handed over while ZELapp runs",
         [](BoxOwnerWalk& t, testenv::ShownWindows& walk) {
             walk.Watch();
             WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "cmdline", "uninstall");
             walk.WaitFor(1, testenv::kEventLimitMs);
             return static_cast<QWidget*>(t.frame_.get());
         }},
        {"a backup to a disk without room",
         [](BoxOwnerWalk& t, testenv::ShownWindows& walk) {
             walk.Watch();
             zel::BackupZipCounts counts;
             zel::StartBackupZip(*t.frame_, t.app_->m_szOrganizerDir, "backup", "/proc", false, counts);
             return static_cast<QWidget*>(t.frame_.get());
         }},
        {"a video disc on a disk without room",
         [](BoxOwnerWalk& t, testenv::ShownWindows& walk) {
             VideoDiscParams params;
             params.frames = {t.app_->m_szOrganizerDir + "/cover.jpg"};
             params.runFolder = "/proc";
             CVcdProgressDlg progress(t.frame_.get(), params);
             walk.Watch();
             progress.Run();
             return static_cast<QWidget*>(t.frame_.get());
         }},
        {"the Photo Protector's password change while logged out",
         [](BoxOwnerWalk& t, testenv::ShownWindows& walk) {
             CProtectorAccount account(t.app_->m_Account, t.app_->m_szProtectorDir);
             walk.Watch();
             account.ChangePassword(t.frame_.get());
             return static_cast<QWidget*>(t.frame_.get());
         }},
        {"the password change's refusal of its confirmation",
         [](BoxOwnerWalk& t, testenv::ShownWindows& walk) {
             auto* dialog = new CChangePasswordDlg(t.frame_.get());
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             dialog->show();
             walk.Watch();
             dialog->findChild<QAbstractButton*>(QString::number(CChangePasswordDlg::IDC_OK))->click();
             dialog->close();
             return static_cast<QWidget*>(t.frame_.get());
         }},
        {"the Photo Protector's login asked by the organizer",
         [](BoxOwnerWalk& t, testenv::ShownWindows& walk) {
             CProtectorAccount account(t.app_->m_Account, t.app_->m_szProtectorDir);
             walk.Watch();
             account.LoginOrCreateAccount(t.frame_.get());
             return static_cast<QWidget*>(t.frame_.get());
         }},
        {"a copy's replace question asked from a worker",
         [](BoxOwnerWalk& t, testenv::ShownWindows& walk) {
             AskYesNoInTheSuitesBox();
             // The window in front owns the question; activation reaches a window through the
             // event loop, later on a busy machine.
             t.frame_->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(t.frame_.get(), testenv::kEventLimitMs));
             walk.Watch();
             QEventLoop answered;
             std::thread worker([&answered] {
                 AskYesNo("replace?", "Copy");
                 QMetaObject::invokeMethod(&answered, &QEventLoop::quit, Qt::QueuedConnection);
             });
             answered.exec();
             worker.join();
             return static_cast<QWidget*>(t.frame_.get());
         }},
        {"a link that does not open",
         [](BoxOwnerWalk& t, testenv::ShownWindows& walk) {
             auto* link = new CLinkLabel(t.view_);
             walk.Watch();
             link->ReportError(2);
             return static_cast<QWidget*>(t.frame_.get());
         }},
    };
    for (const WalkCase& row : cases) {
        SCOPED_TRACE(row.path);
        testenv::ShownWindows walk;
        const QWidget* asker = row.drive(*this, walk);
        for (const std::string& why : walk.NotBelongingTo(*asker))
            ADD_FAILURE() << why;
    }
}

}  // namespace
