// A start over a settings store it cannot read: the user is told which file and why, no
// first-run set-up runs, and the account the store holds is still there once it can be read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <filesystem>
#include <functional>

#include "core/account/AccountRecord.h"
#include "core/files/RegistryHelpers.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/SettingsStoreCheck.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

// The account saved before each fault is made; the login check after each fault's undo looks for
// these same values to show the store still holds it.
constexpr const char* kKeeperName = "keeper of photos";
constexpr const char* kKeeperPassword = "a long secret";

// What makes a store unreadable, and how it is made readable again afterwards.
struct StoreFault {
    // Labels the trace and names each fault's temp and home folders, so every fault gets a store
    // of its own.
    const char* name;
    // Run on a store that already holds a saved account; `undo` must leave the same file readable
    // again with that account intact.
    std::function<void(const std::string& store)> make;
    std::function<void(const std::string& store)> undo;
    const char* reasonPart;  // the reason the user is told holds this
};

// The connection that holds the lock for the "locked" fault, opened by its `make` and closed by
// its `undo`; the two table lambdas capture nothing, so they share it here.
sqlite3* g_storeHolder = nullptr;

const StoreFault kStoreFaults[] = {
    {"locked",
     [](const std::string& store) {
         // A second connection in exclusive locking mode, with an exclusive transaction and an
         // uncommitted insert, keeps the store locked for as long as the start tries to read it.
         sqlite3_open(store.c_str(), &g_storeHolder);
         sqlite3_exec(g_storeHolder,
                      "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                      "INSERT INTO keys(parent, name, folded) VALUES(1, 'x', 'x');",
                      nullptr, nullptr, nullptr);
     },
     [](const std::string&) {
         // The rollback drops the insert, so the store's content is the saved account's again;
         // closing the connection ends the lock.
         sqlite3_exec(g_storeHolder, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(g_storeHolder);
     },
     "locked"},
    {"damaged",  // its header overwritten
     [](const std::string& store) {
         // A copy of the good file is kept so that `undo` can put it back whole.
         std::string bytes = testenv::ReadFile(store);
         testenv::WriteFile(store + ".good", bytes);
         // Sixteen characters over the first sixteen bytes, the SQLite header string, so the size
         // stays the same but the file no longer opens as a database.
         bytes.replace(0, 16, "damaged, damaged");
         testenv::WriteFile(store, bytes);
     },
     [](const std::string& store) { fs::rename(store + ".good", store); }, "damaged"},
    {"unreadable",  // its journal cannot be made: a folder stands in its place
     [](const std::string& store) { fs::create_directories(store + "-wal"); },
     [](const std::string& store) { fs::remove(store + "-wal"); }, ""},
};

TEST(SettingsStoreAtStart, AStoreThatCannotBeReadIsToldAndNeverTakenForAFirstRun) {
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    zeltest::MakeProgramFolder({}, {});
    for (const StoreFault& fault : kStoreFaults) {
        SCOPED_TRACE(fault.name);
        const std::string store = testenv::MakeTempFolder(fault.name) + "/registry.db";
        const std::string root = zeltest::MakeHomeFolder(fault.name) + "/Folder-Album";
        fs::create_directories(root);
        {
            platform::Registry good(store);
            AccountRecord account(good);
            account.m_OptionBlock.userName = kKeeperName;
            account.m_OptionBlock.root = root;
            account.m_szPassword = kKeeperPassword;
            ASSERT_TRUE(account.SaveOptionBlock());
        }
        fault.make(store);
        // The bytes after the fault, compared once the start is over to show a failed start wrote
        // nothing over the store.
        const std::string bytes = testenv::ReadFile(store);

        int dialogs = 0;
        platform::Registry settings(store);
        ZelAppParts parts;
        parts.settingsStore = &settings;
        // Bounds how long the start waits for the store, for instance on the lock; the
        // elapsed-time check below relies on it.
        parts.settingsStoreWaitMs = 600;
        // Any call here would be first-run set-up; it is only counted, and its empty answer picks
        // no drive.
        parts.driveDialog = [&](bool, const std::string&) {
            ++dialogs;
            return std::string();
        };
        zeltest::ScriptedMessageBoxes boxes;
        QElapsedTimer took;
        took.start();
        {
            // Inside a scope so the app's construction, start, exit and destruction all count
            // toward the measured time.
            CZELApp app(parts);
            EXPECT_FALSE(app.InitInstance({}));
            EXPECT_EQ(app.MainFrame(), nullptr);
            app.ExitInstance();
        }
        // Well below the wait a start takes by default, whatever the machine's load.
        EXPECT_LT(took.elapsed(), 15000) << "a lock is waited for the time the start is given";
        EXPECT_EQ(dialogs, 0) << "no first-run set-up";
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(store), std::string::npos) << boxes.shown[0].text;
        EXPECT_NE(boxes.shown[0].text.find(fault.reasonPart), std::string::npos)
            << boxes.shown[0].text;
        EXPECT_EQ(testenv::ReadFile(store), bytes) << "nothing written over the store";

        // Undone before the store is opened again, so the account is read from the very file the
        // start failed on.
        fault.undo(store);
        platform::Registry again(store);
        AccountRecord account(again);
        EXPECT_TRUE(account.CheckLogin(kKeeperName, kKeeperPassword));
        EXPECT_EQ(account.m_OptionBlock.root, root);
    }
}

// The account record refuses to be written over a store it could not read.
TEST(SettingsStoreAtStart, NoAccountIsWrittenAfterAFailedRead) {
    const std::string store = testenv::MakeTempFolder("refuse") + "/registry.db";
    {
        platform::Registry good(store);
        AccountRecord account(good);
        account.m_OptionBlock.userName = kKeeperName;
        account.m_szPassword = kKeeperPassword;
        ASSERT_TRUE(account.SaveOptionBlock());
    }
    // A folder in the journal's place makes the first load fail.
    fs::create_directories(store + "-wal");
    platform::Registry settings(store);
    AccountRecord account(settings);
    CCollectingSink warnings;
    account.m_warningSink = &warnings;
    EXPECT_FALSE(account.LoadOptionBlock());
    EXPECT_FALSE(account.StoreFailure().empty());
    account.m_OptionBlock.root = "/home/u/Folder-Album";
    // The store becomes readable again before the save: the save must still refuse, because this
    // record never read it.
    fs::remove(store + "-wal");
    EXPECT_FALSE(account.SaveOptionBlock()) << "the empty account would replace the real one";
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find(store), std::string::npos);
    // A load that succeeds must bring back the saved name, not an empty account.
    ASSERT_FALSE(account.LoadOptionBlock() && account.m_OptionBlock.userName.empty());
    EXPECT_EQ(account.m_OptionBlock.userName, kKeeperName);
    EXPECT_TRUE(account.SaveOptionBlock()) << "once read, the record may be written again";
}

}  // namespace

// Why a store cannot be read reaches the user in the language file's words, whatever failed: the
// system, the file's kind or the database.
TEST(SettingsStoreAtStart, TheReasonSpeaksTheLanguageFile) {
    const std::string folder = testenv::MakeTempFolder("worded");
    const std::string damaged = folder + "/damaged.db";
    // Three failures of different kinds: bytes that are no database, a journal path the system
    // cannot create, and a folder where a file is expected.
    ASSERT_TRUE(testenv::WriteFile(damaged, std::string(8192, 'x')));
    const std::string walBlocked = folder + "/blocked.db";
    {
        platform::Registry good(walBlocked);
        AccountRecord account(good);
        account.m_OptionBlock.userName = kKeeperName;
        ASSERT_TRUE(account.SaveOptionBlock());
    }
    fs::create_directories(walBlocked + "-wal");
    const std::string aFolder = folder + "/folder.db";
    fs::create_directories(aFolder);
    // Loads a language file whose strings carry marks, so the checks below can tell its words from
    // built-in text.
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    for (const std::string& store : {damaged, walBlocked, aFolder}) {
        platform::Registry settings(store);
        const std::string reason = WaitForReadableStore(settings, 100);
        EXPECT_TRUE(testenv::IsMarked(reason)) << store << ": " << reason;
        zeltest::ScriptedMessageBoxes boxes;
        ReportUnreadableStore(store, reason);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The store's path is passed along because the shown text also carries it, which is not
        // the language file's words.
        EXPECT_TRUE(testenv::IsMarked(boxes.shown[0].text, {store})) << boxes.shown[0].text;
    }
    // Drops the marked language and the journal's folder so later tests run with the default
    // strings and a readable store.
    platform::StringTable::DropLanguage();
    fs::remove(walBlocked + "-wal");
}
