/*
 * Checks the registry helpers against the platform store: writing and reading strings and DWORDs,
 * deleting values and key trees, and reporting a failed write. Each test starts from an emptied
 * Software tree under HKEY_LOCAL_MACHINE. Many checks look at the raw stored value through the
 * store, to see what the helpers wrote.
 */
#include "core/files/RegistryHelpers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace {

const std::string kShared = "Software\\Orvandel\\x9k_ctrl";

class RegistryHelpersTest : public testing::Test {
protected:
    // Deleting the whole Software tree first means no test sees keys or values left by another.
    void SetUp() override { platform::Registry::User().DeleteTree(HKEY_LOCAL_MACHINE, "Software"); }
    platform::Registry& store = platform::Registry::User();
};

}  // namespace

TEST_F(RegistryHelpersTest, StringsCreateTheirKeyAndAreStoredWithTheirNul) {
    EXPECT_EQ(WriteRegString(HKEY_LOCAL_MACHINE, kShared, "dir", "/home/u/Mnemora/"), 0);
    // Different case in the key and value names, and a trailing backslash, still find the value
    // written above.
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, "software\\ORVANDEL\\x9k_ctrl\\", "DIR"),
              "/home/u/Mnemora/");
    const auto stored = store.ReadValue(HKEY_LOCAL_MACHINE, kShared, "dir");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, platform::ValueType::String);
    // "/home/u/Mnemora/" has 16 characters, and the stored data holds 17 bytes, because the
    // terminating NUL is stored with them.
    EXPECT_EQ(stored->data.size(), 17u);
    EXPECT_EQ(stored->data.back(), 0);

    // An empty value name stands for the key's unnamed value.
    EXPECT_EQ(WriteRegString(HKEY_CLASSES_ROOT, ".x9k", "", "x9kfile"), 0);
    EXPECT_EQ(ReadRegString(HKEY_CLASSES_ROOT, ".x9k", ""), "x9kfile");
    // A missing value and a missing key both read as an empty string, the same as an empty value.
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, kShared, "missing"), "");
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, "Software\\Missing", "dir"), "");
}

TEST_F(RegistryHelpersTest, AFailedValueWriteIsReported) {
    // A file-size limit makes the store's write fail, as a full disk would.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which would end the test process. With the signal
    // ignored, the write fails instead.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &tiny);
    const int result = WriteRegString(HKEY_LOCAL_MACHINE, kShared, "big", std::string(100000, 'x'));
    // The limit and the handler are put back before any check, so the reads below and later tests
    // can write again.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_NE(result, 0);
    // The failed write must leave no partial value behind.
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, kShared, "big"), "");
}

TEST_F(RegistryHelpersTest, DwordsNeedAnExistingKey) {
    WriteRegDword(HKEY_LOCAL_MACHINE, kShared, "psversion", 3);
    // WriteRegDword does not create its key or the key's parents.
    EXPECT_FALSE(store.KeyExists(HKEY_LOCAL_MACHINE, kShared));
    EXPECT_FALSE(store.KeyExists(HKEY_LOCAL_MACHINE, "Software\\Orvandel"));

    ASSERT_EQ(store.CreateKey(HKEY_LOCAL_MACHINE, kShared), platform::RegStatus::Ok);
    WriteRegDword(HKEY_LOCAL_MACHINE, kShared, "psversion", 0x00414243);
    DWORD value = 0;
    EXPECT_TRUE(ReadRegDword(HKEY_LOCAL_MACHINE, kShared, "psversion", value));
    EXPECT_EQ(value, 0x00414243u);
    // The type is not checked: a number reads as the text of its bytes up to the first zero.
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, kShared, "psversion"), "CBA");
}

TEST_F(RegistryHelpersTest, ReadRegDwordTakesAtMostFourBytes) {
    // Only this write creates the key, with its parents. The next write relies on the key
    // existing.
    store.WriteValue(HKEY_LOCAL_MACHINE, kShared, "eight",
                     platform::RegValue::Binary({1, 2, 3, 4, 5, 6, 7, 8}),
                     platform::KeyDisposition::CreateWithParents);
    store.WriteValue(HKEY_LOCAL_MACHINE, kShared, "two", platform::RegValue::Binary({0x34, 0x12}));
    DWORD value = 0xAABBCCDD;
    // Eight bytes are more than a DWORD holds, so the read fails and leaves the output untouched.
    EXPECT_FALSE(ReadRegDword(HKEY_LOCAL_MACHINE, kShared, "eight", value));
    EXPECT_EQ(value, 0xAABBCCDDu);
    EXPECT_TRUE(ReadRegDword(HKEY_LOCAL_MACHINE, kShared, "two", value));
    // Two stored bytes, 0x34 and 0x12, fill only the low two bytes. 0xAABBCCDD becomes 0xAABB1234.
    EXPECT_EQ(value, 0xAABB1234u);
    EXPECT_FALSE(ReadRegDword(HKEY_LOCAL_MACHINE, kShared, "missing", value));
}

TEST_F(RegistryHelpersTest, StringsUpToTheReadBufferAndNoLonger) {
    // A value that fills the read buffer exactly, with no NUL, is still returned in full.
    const std::string full(kRegStringReadLimit, 'a');  // fills the buffer, no NUL
    store.WriteValue(HKEY_LOCAL_MACHINE, kShared, "full",
                     platform::RegValue::Binary(std::vector<uint8_t>(full.begin(), full.end())),
                     platform::KeyDisposition::CreateWithParents);
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, kShared, "full"), full);

    ASSERT_EQ(WriteRegString(HKEY_LOCAL_MACHINE, kShared, "long", full), 0);  // 8193 with its NUL
    // WriteRegString adds a NUL, which makes the value one byte longer than the read buffer, so
    // reading it gives an empty string.
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, kShared, "long"), "");
}

TEST_F(RegistryHelpersTest, DeleteValueAndKeyTree) {
    WriteRegString(HKEY_LOCAL_MACHINE, kShared, "cmdline", "x");
    DeleteRegValue(HKEY_LOCAL_MACHINE, kShared, "cmdline");
    // Deleting a value that is already gone, or one under a missing key, is harmless. The key
    // itself stays.
    DeleteRegValue(HKEY_LOCAL_MACHINE, kShared, "cmdline");
    DeleteRegValue(HKEY_LOCAL_MACHINE, "Software\\Missing", "cmdline");
    EXPECT_FALSE(store.ReadValue(HKEY_LOCAL_MACHINE, kShared, "cmdline"));
    EXPECT_TRUE(store.KeyExists(HKEY_LOCAL_MACHINE, kShared));

    WriteRegString(HKEY_LOCAL_MACHINE, kShared + "\\One\\Two\\Three", "v", "deep");
    WriteRegString(HKEY_LOCAL_MACHINE, kShared + "\\Other", "v", "side");
    WriteRegString(HKEY_LOCAL_MACHINE, "Software\\Orvandel\\Keep", "v", "kept");
    // The named subkey is removed with every key below it, while its sibling Keep under the same
    // parent stays.
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    EXPECT_FALSE(store.KeyExists(HKEY_LOCAL_MACHINE, kShared));
    EXPECT_FALSE(store.KeyExists(HKEY_LOCAL_MACHINE, kShared + "\\One\\Two\\Three"));
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, "Software\\Orvandel\\Keep", "v"), "kept");

    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");  // missing: nothing
    // An empty subkey name must not remove the parent or what lies in it.
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "");
    EXPECT_TRUE(store.KeyExists(HKEY_LOCAL_MACHINE, "Software\\Orvandel\\Keep"));
}
