// The Photo Protector's four account dialogs show only texts a language file reaches: their
// labels, check box and buttons, and the boxes with which they refuse an entry.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/account/AccountRecord.h"
#include "protector/ChangePasswordDlg.h"
#include "protector/EjpLoginDlg.h"
#include "protector/NewAccountDlg.h"
#include "protector/ProtectorLoginDlg.h"
#include "tests/common/LanguageMarks.h"

namespace {

struct AccountWindow {
    const char* name;
    std::function<std::unique_ptr<CAccountDlg>(AccountRecord&, const std::string& folder)> make;
};

}  // namespace

TEST(AccountDialogTexts, EveryAccountDialogAndItsRefusalComeFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    platform::Registry registry(testenv::MakeTempFolder("registry") + "/registry.db");
    AccountRecord account(registry);
    const std::string folder = testenv::MakeTempFolder("photos");
    const std::vector<AccountWindow> windows = {
        {"new account", [](AccountRecord&, const std::string&) { return std::make_unique<CNewAccountDlg>(); }},
        {"change password",
         [](AccountRecord&, const std::string&) { return std::make_unique<CChangePasswordDlg>(); }},
        {"login", [](AccountRecord& a, const std::string&) { return std::make_unique<CProtectorLoginDlg>(a); }},
        {"locked photo",
         [](AccountRecord& a, const std::string& f) {
             return std::make_unique<CEjpLoginDlg>(a, f + "/a.jpg.ejp", f + "/a.jpg");
         }},
    };
    for (const AccountWindow& window : windows) {
        SCOPED_TRACE(window.name);
        const std::unique_ptr<CAccountDlg> dialog = window.make(account, folder);
        EXPECT_EQ(testenv::UnmarkedTexts(dialog.get()), std::vector<std::string>{});
        // OK on empty fields is refused with a box (a wrong login, a too short entry).
        testenv::RecordedBoxes boxes;
        dialog->OnOK();
        EXPECT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Unmarked(), std::vector<std::string>{});
    }
    platform::StringTable::DropLanguage();
}
