/*
 * Tests Registry, a key and value store kept in an SQLite file at the path it is constructed with.
 * Keys are backslash paths under separate RootKey trees. They match without regard to case,
 * non-ASCII letters included, and keep the spelling they were created with. Values keep a type and
 * their raw bytes. A key must already exist unless CreateWithParents is passed, and a store that
 * cannot be opened fails every call with StoreError. The later tests cover TakeValue, CheckStore's
 * report, and the hand-over between processes. In that hand-over, a child spawned through
 * childprocess runs RegistryAppender, appending to one value with ModifyValue while this process
 * takes the value.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/common/TestEnvironment.h"
#include "tests/platform/ChildProcess.h"

using platform::KeyDisposition;
using platform::Registry;
using platform::RegStatus;
using platform::RegValue;
using platform::RootKey;
using platform::ValueType;

namespace {

// The key path under a root that most tests use.
constexpr const char* kKey = "Software\\Vendor\\product";

// Each test gets its own store in a "sub" folder the test never creates. The first call must
// therefore create that folder as well as the file.
class RegistryTest : public testing::Test {
protected:
    std::string store_ = testenv::MakeTempFolder("registry") + "/sub/registry.db";
    Registry registry_{store_};
};

// Collects the text before each separator and drops whatever follows the last one. "0|1|" gives
// {"0", "1"}: the first find at 1 yields "0" and sets start to 2, the second at 3 yields "1", and
// then nothing is left to find. Text with no separator gives no pieces.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        pieces.push_back(text.substr(start, end - start));
    return pieces;
}

// The number of entries each appender run writes, one "i|" per entry.
constexpr int kAppends = 300;

}  // namespace

TEST_F(RegistryTest, ValuesKeepTheirTypeAndBytes) {
    // By default a write needs an existing key, so the key is created first.
    ASSERT_EQ(registry_.CreateKey(RootKey::LocalMachine, kKey), RegStatus::Ok);
    ASSERT_EQ(registry_.WriteValue(RootKey::LocalMachine, kKey, "text", RegValue::String("abc")),
              RegStatus::Ok);
    ASSERT_EQ(
        registry_.WriteValue(RootKey::LocalMachine, kKey, "number", RegValue::Dword(0x00004241)),
        RegStatus::Ok);
    ASSERT_EQ(registry_.WriteValue(RootKey::LocalMachine, kKey, "bytes",
                                   RegValue::Binary({1, 0, 2, 0, 3, 0, 4, 0})),
              RegStatus::Ok);

    auto text = registry_.ReadValue(RootKey::LocalMachine, kKey, "text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type, ValueType::String);
    // "abc" is stored as four bytes, including its terminating zero.
    EXPECT_EQ(text->data, (std::vector<uint8_t>{'a', 'b', 'c', 0})) << "REG_SZ keeps its NUL";
    EXPECT_EQ(text->AsString(), "abc");

    auto number = registry_.ReadValue(RootKey::LocalMachine, kKey, "number");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->type, ValueType::Dword);
    // 0x4241 is stored low byte first, so its first two bytes read as text give "AB".
    EXPECT_EQ(number->AsDword(), 0x4241u);
    EXPECT_EQ(number->AsString(), "AB") << "a DWORD read as text stops at its first zero byte";

    auto bytes = registry_.ReadValue(RootKey::LocalMachine, kKey, "bytes");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->type, ValueType::Binary);
    EXPECT_EQ(bytes->data.size(), 8u);
    EXPECT_FALSE(bytes->AsDword()) << "8 bytes are no DWORD";

    // Overwriting changes type and data in place.
    ASSERT_EQ(registry_.WriteValue(RootKey::LocalMachine, kKey, "TEXT", RegValue::Dword(7)),
              RegStatus::Ok);
    // Writing "TEXT" replaced the value named "text", because value names ignore case.
    EXPECT_EQ(registry_.ReadValue(RootKey::LocalMachine, kKey, "text"), RegValue::Dword(7));
    // After that write there are still only three values, listed in the order they were created.
    // The first is still listed under its original spelling "text".
    auto values = registry_.EnumValues(RootKey::LocalMachine, kKey);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 3u);
    EXPECT_EQ((*values)[0].name, "text");
    EXPECT_EQ((*values)[2].name, "bytes");
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreCaseAndRootsAreSeparate) {
    // CreateWithParents creates every missing level of the path before it writes the value.
    ASSERT_EQ(registry_.WriteValue(RootKey::LocalMachine, "Software\\Orvandel\\x9k_ctrl", "cpline",
                                   RegValue::String("a|"), KeyDisposition::CreateWithParents),
              RegStatus::Ok);
    EXPECT_EQ(registry_.ReadValue(RootKey::LocalMachine, "SOFTWARE\\orvandel\\X9K_CTRL", "CPLine"),
              RegValue::String("a|"));
    // A trailing backslash on the key path is ignored.
    EXPECT_EQ(
        registry_.ReadValue(RootKey::LocalMachine, "Software\\Orvandel\\x9k_ctrl\\", "cpline"),
        RegValue::String("a|"));
    // The same path under another root is a different key, so nothing is found there.
    EXPECT_FALSE(
        registry_.ReadValue(RootKey::CurrentUser, "Software\\Orvandel\\x9k_ctrl", "cpline"));
    EXPECT_FALSE(
        registry_.ReadValue(RootKey::ClassesRoot, "Software\\Orvandel\\x9k_ctrl", "cpline"));

    // Non-ASCII names fold too, and keep the spelling they were created with.
    ASSERT_EQ(registry_.CreateKey(RootKey::ClassesRoot, "Ärger\\Straße"), RegStatus::Ok);
    // "Ä" matches "ä" and "ß" matches itself in upper-case text, so the non-ASCII lookup succeeds.
    EXPECT_TRUE(registry_.KeyExists(RootKey::ClassesRoot, "ärger\\STRAßE"));
    // The subkey comes back as it was spelled at creation, not as it was asked for.
    EXPECT_EQ(registry_.EnumSubkeys(RootKey::ClassesRoot, "ÄRGER"),
              (std::vector<std::string>{"Straße"}));
}

TEST_F(RegistryTest, OpenExistingNeverCreatesAKey) {
    // Without CreateWithParents the write answers NotFound. The checks below show it left no key
    // behind, not even "Software".
    EXPECT_EQ(registry_.WriteValue(RootKey::LocalMachine, kKey, "n", RegValue::Dword(1)),
              RegStatus::NotFound);
    EXPECT_FALSE(registry_.KeyExists(RootKey::LocalMachine, kKey));
    EXPECT_FALSE(registry_.KeyExists(RootKey::LocalMachine, "Software"));
    EXPECT_EQ(registry_.DeleteValue(RootKey::LocalMachine, kKey, "n"), RegStatus::NotFound);

    EXPECT_EQ(registry_.WriteValue(RootKey::LocalMachine, kKey, "n", RegValue::Dword(1),
                                   KeyDisposition::CreateWithParents),
              RegStatus::Ok);
    // The parent keys were created along with the key itself.
    EXPECT_TRUE(registry_.KeyExists(RootKey::LocalMachine, "Software\\Vendor"));
    // Deleting the value matches its name without regard to case, and a second delete finds
    // nothing.
    EXPECT_EQ(registry_.DeleteValue(RootKey::LocalMachine, kKey, "N"), RegStatus::Ok);
    EXPECT_EQ(registry_.DeleteValue(RootKey::LocalMachine, kKey, "n"), RegStatus::NotFound);
    EXPECT_TRUE(registry_.KeyExists(RootKey::LocalMachine, kKey)) << "the key outlives its values";
}

TEST_F(RegistryTest, DeleteTreeRemovesEveryLevelAndNothingElse) {
    // "Topper" shares its first letters with "Top", so it shows that the tree delete does not
    // match keys by prefix.
    for (const char* path : {"Software\\Top\\A\\B\\C", "Software\\Top\\A\\B2", "Software\\Top\\Z",
                             "Software\\Topper"}) {
        ASSERT_EQ(registry_.WriteValue(RootKey::CurrentUser, path, "v", RegValue::String(path),
                                       KeyDisposition::CreateWithParents),
                  RegStatus::Ok);
    }
    // Only the direct children A and Z are listed, not B, B2 or C.
    EXPECT_EQ(registry_.EnumSubkeys(RootKey::CurrentUser, "Software\\top"),
              (std::vector<std::string>{"A", "Z"}));

    // The path is given in a different case, and the delete must still find the tree.
    EXPECT_EQ(registry_.DeleteTree(RootKey::CurrentUser, "software\\TOP"), RegStatus::Ok);
    EXPECT_FALSE(registry_.KeyExists(RootKey::CurrentUser, "Software\\Top"));
    EXPECT_FALSE(registry_.KeyExists(RootKey::CurrentUser, "Software\\Top\\A\\B\\C"));
    // Of everything under "Software", only "Topper" and its value remain.
    EXPECT_EQ(registry_.EnumSubkeys(RootKey::CurrentUser, "Software"),
              (std::vector<std::string>{"Topper"}));
    EXPECT_EQ(registry_.ReadValue(RootKey::CurrentUser, "Software\\Topper", "v"),
              RegValue::String("Software\\Topper"));

    // Recreating the deleted path starts empty: no orphaned value comes back.
    ASSERT_EQ(registry_.CreateKey(RootKey::CurrentUser, "Software\\Top\\A\\B\\C"), RegStatus::Ok);
    // The recreated deepest key has no value "v", so deleting the tree also deleted the values.
    EXPECT_FALSE(registry_.ReadValue(RootKey::CurrentUser, "Software\\Top\\A\\B\\C", "v"));

    EXPECT_EQ(registry_.DeleteTree(RootKey::CurrentUser, "Software\\Missing"), RegStatus::NotFound);
    // An empty path, the root itself, is refused with some status other than Ok, and nothing is
    // removed.
    EXPECT_NE(registry_.DeleteTree(RootKey::CurrentUser, ""), RegStatus::Ok);
    EXPECT_TRUE(registry_.KeyExists(RootKey::CurrentUser, "Software\\Topper"));
    // Listing the subkeys of a missing key gives no list at all, rather than an empty one.
    EXPECT_FALSE(registry_.EnumSubkeys(RootKey::CurrentUser, "Software\\Missing"));
}

TEST_F(RegistryTest, TakeReadsAndDeletesOnce) {
    ASSERT_EQ(registry_.WriteValue(RootKey::LocalMachine, kKey, "cmdline", RegValue::String("x"),
                                   KeyDisposition::CreateWithParents),
              RegStatus::Ok);
    // TakeValue answers the value, found without regard to case, and deletes it in the same call.
    // A second take and a plain read then find nothing.
    EXPECT_EQ(registry_.TakeValue(RootKey::LocalMachine, kKey, "CMDLINE"), RegValue::String("x"));
    EXPECT_FALSE(registry_.TakeValue(RootKey::LocalMachine, kKey, "cmdline"));
    EXPECT_FALSE(registry_.ReadValue(RootKey::LocalMachine, kKey, "cmdline"));
    // A take from a key that does not exist answers nullopt.
    EXPECT_FALSE(registry_.TakeValue(RootKey::LocalMachine, "Software\\Missing", "cmdline"));
}

TEST_F(RegistryTest, StoreIsPrivateAndSharedBetweenConnections) {
    ASSERT_EQ(registry_.CreateKey(RootKey::LocalMachine, kKey), RegStatus::Ok);
    struct stat st {};
    ASSERT_EQ(stat(store_.c_str(), &st), 0);
    // The store file is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second Registry on the same path sees at once what the first wrote, and the first sees
    // what the second wrote.
    Registry other(store_);
    ASSERT_EQ(other.WriteValue(RootKey::LocalMachine, kKey, "v", RegValue::Dword(9)),
              RegStatus::Ok);
    EXPECT_EQ(registry_.ReadValue(RootKey::LocalMachine, kKey, "v"), RegValue::Dword(9));
}

TEST(Registry, UserStoreFollowsTheEnvironment) {
    // With the variable set, both the default path and the user store take their path from it.
    EXPECT_EQ(Registry::DefaultStorePath(), std::getenv("MNEMORA_REGISTRY"));
    EXPECT_EQ(Registry::User().StorePath(), std::getenv("MNEMORA_REGISTRY"));
    // The variable's value is saved and set again afterwards, so later tests still see it.
    const std::string saved = std::getenv("MNEMORA_REGISTRY");
    unsetenv("MNEMORA_REGISTRY");
    // Without the variable, the store is "mnemora/registry.db" under XDG_CONFIG_HOME.
    EXPECT_EQ(Registry::DefaultStorePath(),
              std::string(std::getenv("XDG_CONFIG_HOME")) + "/mnemora/registry.db");
    setenv("MNEMORA_REGISTRY", saved.c_str(), 1);
}

TEST(Registry, UnusableStoreFailsEveryCall) {
    // The three unusable stores are a folder, a file of 8192 'x' bytes that is not a database, and
    // a path under /proc that cannot be created.
    const std::string folder = testenv::MakeTempFolder("badstore");
    const std::string garbage = folder + "/garbage.db";
    ASSERT_TRUE(testenv::WriteFile(garbage, std::string(8192, 'x')));
    for (const std::string& path : {folder, garbage, std::string("/proc/no/such/store.db")}) {
        Registry broken(path);
        EXPECT_EQ(broken.CreateKey(RootKey::LocalMachine, kKey), RegStatus::StoreError) << path;
        // Even a call on the empty key path fails with StoreError rather than with NotFound.
        EXPECT_EQ(broken.WriteValue(RootKey::LocalMachine, "", "v", RegValue::Dword(1)),
                  RegStatus::StoreError)
            << path;
        EXPECT_FALSE(broken.ReadValue(RootKey::LocalMachine, "", "v")) << path;
        EXPECT_FALSE(broken.TakeValue(RootKey::LocalMachine, "", "v")) << path;
        EXPECT_FALSE(broken.EnumSubkeys(RootKey::LocalMachine, "")) << path;
    }
    // A file that cannot be read as a store is never rewritten.
    EXPECT_EQ(testenv::ReadFile(garbage), std::string(8192, 'x')) << "a foreign file is untouched";
}

// A start must tell a missing value from a store it could not read, and a lock another program
// holds from a store that is damaged or no file at all.
TEST_F(RegistryTest, CheckAndReadTellAnUnreadableStoreFromAMissingValue) {
    ASSERT_EQ(registry_.WriteValue(RootKey::LocalMachine, kKey, "v", RegValue::Dword(7),
                                   KeyDisposition::CreateWithParents),
              RegStatus::Ok);
    // The status is set to Ok first, so the checks below show that each read overwrote it.
    RegStatus status = RegStatus::Ok;
    // The optional status out-parameter says why a read found nothing: NotFound for a value that
    // is missing.
    EXPECT_FALSE(registry_.ReadValue(RootKey::LocalMachine, kKey, "missing", &status));
    EXPECT_EQ(status, RegStatus::NotFound);
    EXPECT_TRUE(registry_.ReadValue(RootKey::LocalMachine, kKey, "v", &status));
    EXPECT_EQ(status, RegStatus::Ok);
    EXPECT_EQ(registry_.CheckStore(50).status, RegStatus::Ok);

    {  // Another connection holds the store for itself.
        const std::string held = testenv::MakeTempFolder("held") + "/registry.db";
        // A Registry creates the held store first, so its tables exist before the holder opens it.
        Registry(held).CreateKey(RootKey::LocalMachine, kKey);
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(held.c_str(), &holder), SQLITE_OK);
        // Exclusive locking mode, an open exclusive transaction and an insert into the store's
        // keys table keep the file locked against every other connection.
        ASSERT_EQ(sqlite3_exec(holder,
                               "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                               "INSERT INTO keys(parent, name, folded) VALUES(1, 'x', 'x');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        Registry other(held);
        // A locked store reports StoreError with busy set and a reason that is not empty.
        const platform::StoreCheck locked = other.CheckStore(50);
        EXPECT_EQ(locked.status, RegStatus::StoreError);
        EXPECT_TRUE(locked.busy);
        EXPECT_FALSE(locked.reason.empty());
        // The rollback and close release the lock, after which the same check answers Ok.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        EXPECT_EQ(other.CheckStore(50).status, RegStatus::Ok) << "the lock is gone";
    }

    const std::string folder = testenv::MakeTempFolder("unreadable");
    const std::string damaged = folder + "/damaged.db";
    ASSERT_TRUE(testenv::WriteFile(damaged, std::string(8192, 'x')));
    // A damaged file and a folder each report StoreError with busy clear. ReadValue's status says
    // StoreError rather than NotFound, and LastFailure repeats the check's reason.
    for (const std::string& path : {damaged, folder}) {
        Registry broken(path);
        const platform::StoreCheck check = broken.CheckStore(50);
        EXPECT_EQ(check.status, RegStatus::StoreError) << path;
        EXPECT_FALSE(check.busy) << path;
        EXPECT_FALSE(check.reason.empty()) << path;
        EXPECT_FALSE(broken.ReadValue(RootKey::LocalMachine, kKey, "v", &status));
        EXPECT_EQ(status, RegStatus::StoreError) << path;
        EXPECT_EQ(broken.LastFailure(), check.reason) << path;
    }
    // The reason carries SQLite's own "not a database" text.
    EXPECT_NE(Registry(damaged).CheckStore(50).reason.find("not a database"), std::string::npos);
}

// A store whose schema reads well but one of whose value pages is damaged is no healthy store:
// the check reads every row.
TEST(RegistryCheck, FindsADamagedPageOfTheValues) {
    const std::string store = testenv::MakeTempFolder("damaged") + "/registry.db";
    {
        Registry writer(store);
        // Forty values of 300 bytes each put the key_values table's rows into the file.
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(writer.WriteValue(RootKey::LocalMachine, kKey, "v" + std::to_string(i),
                                        RegValue::String(std::string(300, 'x')),
                                        KeyDisposition::CreateWithParents),
                      RegStatus::Ok);
        }
        // The store is healthy before the damage, so a failure later can only come from the
        // damaged page.
        ASSERT_EQ(writer.CheckStore(50).status, RegStatus::Ok);
    }  // closed: every row is in the file itself
    int pageSize = 0, rootPage = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // The query reads the page size and the root page number of the key_values table from the
        // schema.
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT (SELECT page_size FROM pragma_page_size), rootpage "
                                     "FROM sqlite_master WHERE name = 'key_values'",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        pageSize = sqlite3_column_int(statement, 0);
        rootPage = sqlite3_column_int(statement, 1);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    // The root page must lie past page 1, so overwriting it leaves the schema page readable.
    ASSERT_GT(rootPage, 1);
    std::string bytes = testenv::ReadFile(store);
    ASSERT_GE(bytes.size(), size_t(rootPage) * pageSize);
    // Pages are numbered from 1, so page n begins at byte (n - 1) * pageSize. The whole root page
    // of the values is filled with one filler byte.
    std::fill_n(bytes.begin() + (rootPage - 1) * pageSize, pageSize, '\xA5');
    ASSERT_TRUE(testenv::WriteFile(store, bytes));

    Registry damaged(store);
    // The schema still reads well, so only a check that reads the value rows can find the damage.
    const platform::StoreCheck check = damaged.CheckStore(50);
    EXPECT_EQ(check.status, RegStatus::StoreError);
    EXPECT_FALSE(check.busy);
    // The reason carries SQLite's "malformed" text.
    EXPECT_NE(check.reason.find("malformed"), std::string::npos) << check.reason;
}

// One process appends numbered entries to a hand-over value while this one takes it every few
// milliseconds: every entry arrives exactly once and in order, so no take ever loses an entry
// written between its read and its delete, and no write fails under contention.
TEST(RegistryHandOver, TwoProcessesLoseAndRepeatNothing) {
    const std::string store = testenv::MakeTempFolder("handover") + "/registry.db";
    Registry taker(store);
    // The appender's ModifyValue writes into this key, so the key must exist before the child
    // starts.
    ASSERT_EQ(taker.CreateKey(RootKey::LocalMachine, kKey), RegStatus::Ok);

    pid_t writer = childprocess::Spawn("registry-appender", store);
    ASSERT_GT(writer, 0);
    std::string received;
    int exitCode = -2;
    // The exit check comes after the take, and the loop breaks only on the pass after the writer
    // was seen to exit. That ensures one final take after the last append.
    for (bool writerDone = false;;) {
        if (auto taken = taker.TakeValue(RootKey::LocalMachine, kKey, "cpline"))
            received += taken->AsString();
        if (writerDone)
            break;
        int status = 0;
        // WNOHANG polls without blocking. exitCode becomes -1 if the writer died by a signal, and
        // stays -2 until the writer is seen to end.
        if (waitpid(writer, &status, WNOHANG) == writer) {
            writerDone = true;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // A take every 3 ms interleaves with appends that pause every fourth entry.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ASSERT_EQ(exitCode, 0) << "a write of the other process failed";

    // The takes, joined in order, must split into 0 to 299, with none missing, none repeated and
    // none out of order.
    std::vector<std::string> pieces = Split(received, '|');
    ASSERT_EQ(pieces.size(), static_cast<size_t>(kAppends));
    for (int i = 0; i < kAppends; ++i) ASSERT_EQ(pieces[i], std::to_string(i)) << "at entry " << i;
}

// A second store object in this process must not cost the first its locks on the file: without
// them, each other process that closes the store takes itself for the last user and deletes the
// write-ahead log under the first, which then never sees another process's change again (and
// its own changes reach no other process).
// An uninstall deletes the store while a connection is open: the next call must use the new
// file, where other processes read, not keep writing into the deleted one.
TEST(RegistryHandOver, AStoreDeletedUnderAnOpenConnectionIsOpenedAfresh) {
    // A store whose files are deleted while a connection to it is still open.
    const std::string store = testenv::MakeTempFolder("deleted") + "/registry.db";
    Registry first(store);
    ASSERT_EQ(first.WriteValue(RootKey::LocalMachine, kKey, "old", RegValue::Dword(1),
                               KeyDisposition::CreateWithParents),
              RegStatus::Ok);
    // Besides the database, the "-wal" and "-shm" files that SQLite keeps beside it in WAL mode
    // are deleted too.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store + suffix);
    // The old value is no longer found, so the read opened the new, empty store.
    EXPECT_FALSE(first.ReadValue(RootKey::LocalMachine, kKey, "old"));
    ASSERT_EQ(first.WriteValue(RootKey::LocalMachine, kKey, "new", RegValue::Dword(2),
                               KeyDisposition::CreateWithParents),
              RegStatus::Ok);
    // A fresh Registry finds the value, so the write went into the new file rather than the
    // deleted one.
    Registry second(store);
    EXPECT_TRUE(second.ReadValue(RootKey::LocalMachine, kKey, "new"));
}

TEST(RegistryHandOver, ASecondStoreInTheProcessLeavesTheFirstInStep) {
    const std::string store = testenv::MakeTempFolder("twostores") + "/registry.db";
    // The first store stays open for the whole test and must keep exchanging changes with the
    // child processes.
    Registry first(store);
    ASSERT_EQ(first.CreateKey(RootKey::LocalMachine, kKey), RegStatus::Ok);
    {
        // The second store is opened and closed inside this block, before any child runs.
        Registry second(store);
        EXPECT_TRUE(second.KeyExists(RootKey::LocalMachine, kKey));
    }
    // Each call spawns one appender, waits for it to exit, and answers whether it exited with 0.
    const auto append = [&store] {  // a run of the other process, from start to exit
        return childprocess::Wait(childprocess::Spawn("registry-appender", store)) == 0;
    };
    ASSERT_TRUE(append());
    ASSERT_TRUE(append());
    std::optional<RegValue> taken = first.TakeValue(RootKey::LocalMachine, kKey, "cpline");
    ASSERT_TRUE(taken);
    // Two runs without a take in between give 600 entries in one value.
    EXPECT_EQ(Split(taken->AsString(), '|').size(), static_cast<size_t>(2 * kAppends));
    // The take must have reached the file the other process reads, and its appends this one.
    ASSERT_TRUE(append());
    // This take holds exactly one run's entries, so the earlier take reached the file, and the new
    // appends started from an empty value.
    taken = first.TakeValue(RootKey::LocalMachine, kKey, "cpline");
    ASSERT_TRUE(taken);
    EXPECT_EQ(Split(taken->AsString(), '|').size(), static_cast<size_t>(kAppends));
}

// The body the spawned child runs. ModifyValue hands the lambda the current value, or nullopt when
// there is none, and writes back what the lambda returns. Each step here appends "i|". The first
// status other than Ok makes the child exit with 1, which the parent reports as a failed write.
int childprocess::RegistryAppender(const std::string& store) {
    Registry writer(store);
    for (int i = 0; i < kAppends; ++i) {
        RegStatus status = writer.ModifyValue(
            RootKey::LocalMachine, kKey, "cpline", [i](const std::optional<RegValue>& current) {
                std::string text = current ? current->AsString() : std::string();
                return RegValue::String(text + std::to_string(i) + "|");
            });
        if (status != RegStatus::Ok)
            return 1;
        // A 1 ms pause every fourth append gives the taker room to take between appends.
        if (i % 4 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Exit code 0 tells the parent that all kAppends writes succeeded.
    return 0;
}
