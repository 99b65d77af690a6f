// ZELapp's own windows under a language file: every word they show comes from the string table.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/account/AccountRecord.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "zelapp/FolderNoticeDlg.h"
#include "zelapp/OptionsPanelDlg.h"
#include "zelapp/UninstallLoginDlg.h"
#include "zelapp/UpdateReminderDlg.h"
#include "zelapp/ViewingTipDlg.h"

using namespace zel;

// Each window is built in turn under the marked language file and must show no text without the
// mark; the language is dropped afterwards so later tests of the process read the built-in texts.
TEST(ZelappWindowTexts, EveryWindowTakesItsWordsFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    AccountRecord account;
    struct Row {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const Row rows[] = {
        {"uninstall login", [&] { return std::make_unique<CUninstallLoginDlg>(account); }},
        {"options panel", [] { return std::make_unique<COptionsPanelDlg>(nullptr); }},
        {"open an album first", [] { return std::make_unique<COpenAlbumFirstDlg>(); }},
        {"open an album or folder first",
         [] { return std::make_unique<COpenAlbumOrFolderFirstDlg>(); }},
        {"sample folders notice", [] { return std::make_unique<CStartingNoticeDlg>(); }},
        {"viewing tip", [] { return std::make_unique<CViewingTipDlg>(); }},
        {"update reminder", [] { return std::make_unique<CUpdateReminderDlg>(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        // Each window is destroyed at the end of its own pass before the next one is made.
        const std::unique_ptr<QWidget> window = row.make();
        EXPECT_EQ(testenv::UnmarkedTexts(window.get()), std::vector<std::string>{});
    }
    platform::StringTable::DropLanguage();
}
