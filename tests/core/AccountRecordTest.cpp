/*
 * Tests the account record kept in the shared registry value "option": first the fixed byte layout
 * of OptionBlock, then how AccountRecord saves, loads and checks logins against a registry file in
 * a folder of the test's own. Fixture tests build every record through MakeRecord, so all warnings
 * land in one collecting sink the test can count. Accounts are written either through
 * SaveOptionBlock, which checks lengths and may shorten a root under the home folder, or raw
 * through StoreRecordWithRoot, which skips those checks so the cleaning done on load can be seen.
 * The last tests cover the remembered user, the version text and Pwn, which are stored beside the
 * block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/account/AccountRecord.h"
#include "core/account/StoredRoot.h"
#include "core/files/SharedRegistryKey.h"
#include "tests/common/TestEnvironment.h"

namespace {

using platform::RegValue;

// The offsets fix the layout: the user name at 0, the password tail at 40, a 32-byte digest at 80
// whose NUL falls at 112, the root at 113 and the reserved bytes from 173, so reserved[50] lands
// at 223. Setting two reserved bytes checks that they also survive the round trip through
// FromBytes.
TEST(OptionBlock, FieldsSitAtTheirOffsets) {
    OptionBlock block;
    block.userName = "alice";
    block.passwordTail = "TAIL";
    block.checkDigest = std::string(32, 'f');
    block.root = "/home/alice/Folder-Album";
    block.reserved[0] = 0xAB;
    block.reserved[50] = 0xCD;
    const OptionBlock::Bytes bytes = block.ToBytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[0])), "alice");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[40])), "TAIL");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[80])), std::string(32, 'f'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[113])), block.root);
    EXPECT_EQ(bytes[173], 0xAB);
    EXPECT_EQ(bytes[223], 0xCD);
    EXPECT_EQ(OptionBlock::FromBytes(bytes), block);
}

// The root field covers bytes 113 to 172, which is 60 bytes: a 70-byte root keeps its first 59
// bytes and byte 172 stays 0 as the terminating NUL.
TEST(OptionBlock, RootLongerThanItsFieldIsCutWithRoomForTheNul) {
    OptionBlock block;
    block.root = std::string(70, 'r');
    const OptionBlock::Bytes bytes = block.ToBytes();
    EXPECT_EQ(OptionBlock::FromBytes(bytes).root, std::string(59, 'r'));
    EXPECT_EQ(bytes[172], 0);
}

// Each test builds its own folder and registry file, so no account made in one test is seen by
// another.
class AccountRecordTest : public ::testing::Test {
protected:
    std::string folder_ = testenv::MakeTempFolder("account");
    platform::Registry registry_{folder_ + "/registry.db"};
    CCollectingSink warnings_;

    // The record is returned by value with its sink pointing at the fixture's member, so every
    // record made here reports into warnings_ for as long as the test runs.
    AccountRecord MakeRecord() {
        AccountRecord record(registry_);
        record.m_warningSink = &warnings_;
        return record;
    }

    // Every account gets the root /home/u/Folder-Album; the long-home test relies on it as the
    // field that is left when a later save is refused.
    void CreateAccount(const std::string& user, const std::string& password) {
        AccountRecord record = MakeRecord();
        record.m_OptionBlock.userName = user;
        record.m_OptionBlock.root = "/home/u/Folder-Album";
        record.m_szPassword = password;
        ASSERT_TRUE(record.SaveOptionBlock());
    }

    // Writes the raw block straight into the registry, past SaveOptionBlock's length checks, so
    // only what LoadOptionBlock does to a stored root is tested.
    void StoreRecordWithRoot(const std::string& root) {
        OptionBlock block;
        block.root = root;
        const auto bytes = block.ToBytes();
        registry_.WriteValue(kSharedKeyRoot, kSharedKeyPath, "option",
                             RegValue::Binary({bytes.begin(), bytes.end()}),
                             platform::KeyDisposition::CreateWithParents);
    }
};

TEST_F(AccountRecordTest, LoginNeedsNameHeadAndTailToMatch) {
    CreateAccount("alice", "s3cret-passw0rd");
    struct Case {
        const char* user;
        const char* password;
        bool accepted;
    };
    const Case cases[] = {
        {"alice", "s3cret-passw0rd", true},
        {"Alice", "s3cret-passw0rd", false},  // the name is compared with case
        {"alice", "S3cret-passw0rd", false},  // head differs: only the digest sees it
        {"alice", "s3cret-passw0rD", false},  // tail differs: only the enciphered tail sees it
        {"alice", "s3cret-passw0r", false},
        {"alice", "s3cr", false},             // under 5 characters
        {"alice", "", false},
    };
    for (const Case& c : cases) {
        AccountRecord record = MakeRecord();
        record.m_szPassword = "left over";
        EXPECT_EQ(record.CheckLogin(c.user, c.password), c.accepted) << c.user << " " << c.password;
        // A password under 5 characters is refused before anything else is touched.
        const char* held = c.accepted ? c.password : strlen(c.password) < 5 ? "left over" : "";
        EXPECT_EQ(record.m_szPassword, held);
    }
}

// Five characters leave nothing for the tail, so "123456" is refused because of its one extra tail
// character.
TEST_F(AccountRecordTest, PasswordOfFiveCharactersHasAnEmptyTail) {
    CreateAccount("bob", "12345");
    AccountRecord record = MakeRecord();
    EXPECT_TRUE(record.CheckLogin("bob", "12345"));
    EXPECT_FALSE(record.CheckLogin("bob", "123456"));
}

TEST_F(AccountRecordTest, LongestStorablePasswordLogsInAndALongerOneIsRefused) {
    const std::string longest(AccountRecord::kMaxPasswordLength, 'p');
    CreateAccount("carol", longest);
    EXPECT_TRUE(MakeRecord().CheckLogin("carol", longest));

    AccountRecord record = MakeRecord();
    ASSERT_TRUE(record.LoadOptionBlock());
    // One character over kMaxPasswordLength: the save is refused with exactly one warning, and no
    // shortened password is stored.
    record.m_szPassword = longest + "q";
    EXPECT_FALSE(record.SaveOptionBlock());
    EXPECT_EQ(warnings_.Messages().size(), 1u);
    EXPECT_TRUE(MakeRecord().CheckLogin("carol", longest)) << "the stored account is unchanged";
}

TEST_F(AccountRecordTest, FieldsTooLongAreRefusedNotCut) {
    CreateAccount("gina", "password1");
    AccountRecord record = MakeRecord();
    ASSERT_TRUE(record.LoadOptionBlock());
    const OptionBlock stored = record.m_OptionBlock;
    // "/media/u/" is 9 bytes, and the 38 x's and the 13 bytes of "/Folder-Album" bring it to 60,
    // one past the 59 the field holds; it lies outside the home, so it has no shorter form.
    record.m_OptionBlock.root = "/media/u/" + std::string(38, 'x') + "/Folder-Album";  // 60 bytes
    EXPECT_FALSE(record.SaveOptionBlock());
    record.m_OptionBlock = stored;
    record.m_OptionBlock.userName = std::string(OptionBlock::kMaxUserName + 1, 'n');
    EXPECT_FALSE(record.SaveOptionBlock());
    EXPECT_EQ(warnings_.Messages().size(), 2u);
    // Both refusals left the stored block as it was, so reloading gives back the copy taken
    // before.
    ASSERT_TRUE(record.LoadOptionBlock());
    EXPECT_EQ(record.m_OptionBlock, stored);
}

// A home folder too long for the root field still holds the Folder-Album: a root that does not
// fit is stored relative to the home folder, and read back whole.
TEST_F(AccountRecordTest, ARootUnderALongHomeIsStoredRelativeToIt) {
    const std::string savedHome = getenv("HOME");
    // The home is made at least 70 bytes long with at least one 'h': a 40-byte folder_ gets
    // 70-40-1 = 29 h's and a 70-byte home; an 80-byte folder_ gets max(70, 82)-80-1 = 1 h and an
    // 82-byte home. Either way a full root below it cannot fit in 59 bytes.
    const std::string home = folder_ + "/" + std::string(std::max<size_t>(70, folder_.size() + 2) - folder_.size() - 1, 'h');
    ASSERT_GE(home.size(), 70u);
    // HOME is given a trailing slash, and the stored "~/Mnemora/Folder-Album" expected below shows
    // that the slash is not doubled in the relative form.
    setenv("HOME", (home + "/").c_str(), 1);
    struct Case {
        std::string root;
        const char* stored;  // the field's text; nullptr: refused
    };
    // In relative form, "~/Mnemora/Folder-Album" is 22 bytes and fits, while "~/", 50 d's and
    // "/Folder-Album" make 65 and are refused. The last root starts with the home's text but names
    // a sibling folder, so it gets no "~" form.
    const Case cases[] = {
        {home + "/Mnemora/Folder-Album", "~/Mnemora/Folder-Album"},
        {home + "/" + std::string(50, 'd') + "/Folder-Album", nullptr},
        {"/media/u/" + std::string(38, 'x') + "/Folder-Album", nullptr},
        {"/mnt/photos/Folder-Album", "/mnt/photos/Folder-Album"},
        {home + "x/Folder-Album", nullptr},  // beside the home folder, not in it
    };
    for (const Case& c : cases) {
        // The account is recreated on each pass, so a refused save leaves "/home/u/Folder-Album"
        // in the field, which is what the refused cases expect to read back.
        CreateAccount("hana", "password1");
        AccountRecord record = MakeRecord();
        ASSERT_TRUE(record.LoadOptionBlock());
        record.m_OptionBlock.root = c.root;
        EXPECT_EQ(RootFitsRecord(c.root), c.stored != nullptr) << c.root;
        EXPECT_EQ(record.SaveOptionBlock(), c.stored != nullptr) << c.root;
        const auto raw = registry_.ReadValue(kSharedKeyRoot, kSharedKeyPath, "option");
        ASSERT_TRUE(raw);
        const std::string field = OptionBlock::FromBytes(raw->data).root;
        EXPECT_EQ(field, c.stored ? c.stored : "/home/u/Folder-Album") << c.root;
        // A fresh record expands a "~" field back into the full root under the current HOME.
        AccountRecord fresh = MakeRecord();
        ASSERT_TRUE(fresh.LoadOptionBlock());
        EXPECT_EQ(fresh.m_OptionBlock.root, c.stored ? c.root : "/home/u/Folder-Album");
        EXPECT_TRUE(fresh.CheckLogin("hana", "password1"));
        EXPECT_EQ(fresh.m_OptionBlock.root, c.stored ? c.root : "/home/u/Folder-Album")
            << "a login reads the record afresh";
    }
    // A root that fits keeps its bytes, also below the home folder.
    setenv("HOME", "/home/u", 1);
    // With HOME at /home/u the root fits as written, so it is stored whole rather than as
    // "~/Folder-Album".
    CreateAccount("ivan", "password1");
    const auto raw = registry_.ReadValue(kSharedKeyRoot, kSharedKeyPath, "option");
    EXPECT_EQ(OptionBlock::FromBytes(raw->data).root, "/home/u/Folder-Album");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(AccountRecordTest, SavingWithoutPasswordKeepsTheAccount) {
    CreateAccount("dave", "password1");
    AccountRecord record = MakeRecord();
    ASSERT_TRUE(record.LoadOptionBlock());
    record.m_OptionBlock.root = "/mnt/photos/Folder-Album";
    // m_szPassword is not set on this loaded record, yet the save keeps the stored password parts,
    // as the login below shows.
    ASSERT_TRUE(record.SaveOptionBlock());

    AccountRecord fresh = MakeRecord();
    EXPECT_TRUE(fresh.CheckLogin("dave", "password1"));
    ASSERT_TRUE(fresh.LoadOptionBlock());
    EXPECT_EQ(fresh.m_OptionBlock.root, "/mnt/photos/Folder-Album");
}

TEST_F(AccountRecordTest, LoadCleansTheRoot) {
    struct Case {
        const char* stored;
        const char* loaded;
    };
    // Trailing backslashes, slashes, spaces and line ends are stripped, and the lower-case folder
    // name is kept as written. A root whose last folder is another name, and an empty root, load
    // as an empty root; each load still answers true.
    const Case cases[] = {
        {"D:\\Photos\\Folder-Album\\\\", "D:\\Photos\\Folder-Album"},
        {"/home/u/Folder-Album/ \r\n", "/home/u/Folder-Album"},
        {"/home/u/folder-album", "/home/u/folder-album"},
        {"D:\\Pictures", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        StoreRecordWithRoot(c.stored);
        AccountRecord record = MakeRecord();
        EXPECT_TRUE(record.LoadOptionBlock());
        EXPECT_EQ(record.m_OptionBlock.root, c.loaded) << c.stored;
    }
}

TEST_F(AccountRecordTest, MissingOrOversizedValueLoadsAsNoAccount) {
    AccountRecord record = MakeRecord();
    record.m_OptionBlock.userName = "stale";
    // A failed load resets the whole block to its default, dropping the stale name set just
    // before.
    EXPECT_FALSE(record.LoadOptionBlock());
    EXPECT_EQ(record.m_OptionBlock, OptionBlock{});

    // A 225-byte value is refused just like a missing one, and a login with an empty name then
    // fails.
    registry_.WriteValue(kSharedKeyRoot, kSharedKeyPath, "option",
                         RegValue::Binary(std::vector<uint8_t>(225, 'x')),
                         platform::KeyDisposition::CreateWithParents);
    EXPECT_FALSE(record.LoadOptionBlock());
    EXPECT_EQ(record.m_OptionBlock, OptionBlock{});
    EXPECT_FALSE(record.CheckLogin("", "12345"));
}

TEST_F(AccountRecordTest, FailedWriteIsReported) {
    // A store under /proc cannot be created, so the save fails; its single warning must not
    // contain the user name.
    platform::Registry unwritable("/proc/mnemora-no-store/registry.db");
    AccountRecord record(unwritable);
    record.m_warningSink = &warnings_;
    record.m_OptionBlock.userName = "erin";
    EXPECT_FALSE(record.SaveOptionBlock());
    ASSERT_EQ(warnings_.Messages().size(), 1u);
    EXPECT_EQ(warnings_.Messages()[0].find("erin"), std::string::npos);
}

TEST_F(AccountRecordTest, RememberedUserNeedsRemSetToOne) {
    AccountRecord record = MakeRecord();
    EXPECT_EQ(record.RememberedUser(), "");
    ASSERT_TRUE(record.RememberUser("frank"));
    EXPECT_EQ(record.RememberedUser(), "frank");
    // Writing "0" to rem hides the name that RememberUser had made visible.
    registry_.WriteValue(kSharedKeyRoot, kSharedKeyPath, "rem", RegValue::String("0"));
    EXPECT_EQ(record.RememberedUser(), "");
    record.ForgetUser();
    EXPECT_FALSE(registry_.ReadValue(kSharedKeyRoot, kSharedKeyPath, "lastusr"));
    EXPECT_FALSE(registry_.ReadValue(kSharedKeyRoot, kSharedKeyPath, "rem"));
}

// With nothing stored, VersionText answers empty and Pwn answers 0; afterwards both read back what
// was written, Pwn from a DWORD value.
TEST_F(AccountRecordTest, VersionTextAndPwnDefaultWhenAbsent) {
    AccountRecord record = MakeRecord();
    EXPECT_EQ(record.VersionText(), "");
    EXPECT_EQ(record.Pwn(), 0u);
    ASSERT_TRUE(record.WriteVersionText("3.2.1"));
    registry_.WriteValue(kSharedKeyRoot, kSharedKeyPath, "pwn", RegValue::Dword(7));
    EXPECT_EQ(record.VersionText(), "3.2.1");
    EXPECT_EQ(record.Pwn(), 7u);
}

}  // namespace
