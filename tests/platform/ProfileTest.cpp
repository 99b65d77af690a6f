/*
 * Tests the settings-file calls modelled on the Windows private profile functions. Reads match
 * sections and keys without regard to case, accept CRLF or LF, trim spaces and surrounding quotes,
 * and answer the caller's default for a missing file, section or key. Writes and deletes rewrite
 * the file with CRLF line ends, keep comments, blank lines and other sections, leave no temporary
 * file behind, and keep the file's mode. They refuse links and read-only files. Struct values are
 * stored as hex digits followed by a checksum byte that a read verifies.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <functional>

#include "tests/common/TestEnvironment.h"
#include "tests/common/WriteTargets.h"

using namespace platform;

namespace {

// Each test gets a new temporary folder, with file_ naming a settings file inside it that does not
// exist yet.
class ProfileTest : public testing::Test {
protected:
    std::string folder_ = testenv::MakeTempFolder("profile");
    std::string file_ = folder_ + "/zl_para.ini";
};

}  // namespace

TEST_F(ProfileTest, ReadsCrlfAndLfFilesWithoutRegardToCase) {
    // The same content is written and read once with CRLF line ends and once with LF.
    for (const char* eol : {"\r\n", "\n"}) {
        std::string e = eol;
        // The content has three leading bytes before a comment line. It also has a section with a
        // key padded by spaces, a double-quoted value, a single-quoted value with a backslash and
        // an empty value, then a blank line and a second section with a lower-case key.
        ASSERT_TRUE(testenv::WriteFile(file_, "\xEF\xBB\xBF; layout" + e + "[BtnZel]" + e +
                                                  "  BtnNums = 7  " + e + "tip=\"Next page\"" + e +
                                                  "path='C:\\x'" + e + "empty=" + e + e +
                                                  "[Other]" + e + "btnnums=1"));
        // The spaces around "BtnNums" and around its value are dropped, and the case of both the
        // section and the key is ignored.
        EXPECT_EQ(GetPrivateProfileInt("btnzel", "BTNNUMS", -1, file_), 7) << "eol " << e.size();
        EXPECT_EQ(GetPrivateProfileString("BTNZEL", "Tip", "", file_), "Next page");
        // The single quotes are stripped, and the backslash inside them is kept as written.
        EXPECT_EQ(GetPrivateProfileString("btnzel", "path", "", file_), "C:\\x");
        // A key that is present with an empty value answers "", not the default.
        EXPECT_EQ(GetPrivateProfileString("btnzel", "empty", "dflt", file_), "");
        EXPECT_EQ(GetPrivateProfileString("btnzel", "missing", "dflt", file_), "dflt");
        EXPECT_EQ(GetPrivateProfileInt("other", "btnnums", -1, file_), 1);
        // Section names come back with the spelling and the order they have in the file.
        EXPECT_EQ(GetPrivateProfileSectionNames(file_),
                  (std::vector<std::string>{"BtnZel", "Other"}));
    }
}

TEST_F(ProfileTest, MissingFileSectionOrKeyAnswersTheDefault) {
    EXPECT_EQ(GetPrivateProfileString("VERSION", "X9K", "none", folder_ + "/version.ini"), "none");
    EXPECT_EQ(GetPrivateProfileInt("VERSION", "X9K", 42, folder_ + "/version.ini"), 42);
    // A path that names a folder reads like a missing file.
    EXPECT_EQ(GetPrivateProfileInt("VERSION", "X9K", 42, folder_), 42) << "a folder is no file";
    // "X9K=3" stands before any section and "; X9K=5" is a comment, so the VERSION section has no
    // X9K key.
    ASSERT_TRUE(testenv::WriteFile(file_, "X9K=3\r\n[VERSION]\r\nOther=1\r\n; X9K=5\r\n"));
    EXPECT_EQ(GetPrivateProfileInt("VERSION", "X9K", 42, file_), 42)
        << "keys before any section and comments do not count";
    EXPECT_EQ(GetPrivateProfileInt("Missing", "Other", 42, file_), 42);
    // A section that does not exist reads as an empty list.
    EXPECT_TRUE(GetPrivateProfileSection("missing", file_).empty());
}

TEST_F(ProfileTest, ASectionReadFromTextIsTheSectionOfTheFile) {
    // The text mixes CRLF and LF, puts a comment line inside a section, and pads a key and a
    // quoted value with spaces. Later it opens a second "files" section in lower case.
    const std::string text =
        "[FILES]\r\n1=a.jpg\n; 2=comment\r\n 2 = \" b.jpg \" \r\n[Other]\r\n1=x\r\n[files]\r\n3=late\r\n";
    const std::vector<std::pair<std::string, std::string>> expected = {{"1", "a.jpg"}, {"2", " b.jpg "}};
    // Only the first section with the name counts, so "3=late" is not returned. The quotes around
    // " b.jpg " are removed but the spaces inside them are kept.
    EXPECT_EQ(ParseProfileSection(text, "files"), expected) << "the first section of the name only";
    ASSERT_TRUE(testenv::WriteFile(file_, text));
    EXPECT_EQ(GetPrivateProfileSection("files", file_), expected);
    // Empty text has no sections at all.
    EXPECT_TRUE(ParseProfileSection("", "FILES").empty());
}

TEST_F(ProfileTest, IntegersParseAsWindowsDoes) {
    // An optional sign and leading digits are read up to the first non-digit, hex is not
    // recognized, and a quoted number loses its quotes. The empty value answers the default 99,
    // while non-numeric text answers 0. Values past the int range wrap: 4294967295 reads as -1,
    // and 2147483648 reads as the int with bit pattern 0x80000000.
    const std::pair<const char*, int> cases[] = {
        {"12", 12},   {"-7", -7},         {"+3", 3},
        {"12px", 12}, {"abc", 0},         {"0x10", 0},
        {"", 99},     {"  -", 0},         {"1 2", 1},
        {"007", 7},   {"4294967295", -1}, {"2147483648", static_cast<int>(0x80000000u)},
        {"\"5\"", 5},
    };
    // Every case goes into one section under the keys k0, k1 and so on, in table order.
    std::string content = "[n]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        content += "k" + std::to_string(i) + "=" + cases[i].first + "\r\n";
    ASSERT_TRUE(testenv::WriteFile(file_, content));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(GetPrivateProfileInt("n", "k" + std::to_string(i), 99, file_), cases[i].second)
            << "value \"" << cases[i].first << "\"";
}

// The file starts with LF line ends, and after the three writes every line ends in CRLF. The
// existing key 1 is replaced where it stands. The new key 2 follows the last key of WIDTH, before
// the blank line, and the new section is appended at the end.
TEST_F(ProfileTest, WritingKeepsEverythingElseAndWritesCrlf) {
    ASSERT_TRUE(
        testenv::WriteFile(file_, "; header comment\n[WIDTH]\n0=120\n1=80\n\n[Other]\nx=1\n"));
    // The mode is set before any write, so the check below shows that it survives the file being
    // replaced.
    chmod(file_.c_str(), 0640);
    EXPECT_TRUE(WritePrivateProfileString("width", "1", "95", file_));
    EXPECT_TRUE(WritePrivateProfileString("Width", "2", "60", file_));
    EXPECT_TRUE(WritePrivateProfileString("New", "k", "v", file_));
    EXPECT_EQ(testenv::ReadFile(file_),
              "; header comment\r\n[WIDTH]\r\n0=120\r\n1=95\r\n2=60\r\n\r\n[Other]\r\nx=1\r\n"
              "[New]\r\nk=v\r\n");
    struct stat st {};
    ASSERT_EQ(stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its mode";

    // Deleting key 0 and the section "other" both match without regard to case.
    EXPECT_TRUE(DeletePrivateProfileKey("WIDTH", "0", file_));
    EXPECT_TRUE(DeletePrivateProfileSection("other", file_));
    // Deleting a key from a section that does not exist still answers true and leaves the file as
    // it was.
    EXPECT_TRUE(DeletePrivateProfileKey("gone", "gone", file_));
    EXPECT_EQ(testenv::ReadFile(file_),
              "; header comment\r\n[WIDTH]\r\n1=95\r\n2=60\r\n\r\n[New]\r\nk=v\r\n");
    EXPECT_EQ(GetPrivateProfileSection("width", file_),
              (std::vector<std::pair<std::string, std::string>>{{"1", "95"}, {"2", "60"}}));

    // Afterwards the folder must hold only the settings file itself.
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        leftovers.push_back(entry.path().filename().string());
    EXPECT_EQ(leftovers, std::vector<std::string>{"zl_para.ini"}) << "no temporary file remains";
}

TEST_F(ProfileTest, WriteFailuresAreReportedAndChangeNothing) {
    // Writing to a file that does not exist creates it with the one key.
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "v", file_)) << "a missing file is created";
    const std::string before = testenv::ReadFile(file_);
    // A value with a line break, a section name containing "]" and a newline, and an empty key are
    // each refused, and the file keeps every byte.
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "two\r\nlines", file_));
    EXPECT_FALSE(WritePrivateProfileString("s]\n[t", "k", "v", file_));
    EXPECT_FALSE(WritePrivateProfileString("s", "", "v", file_));
    EXPECT_EQ(testenv::ReadFile(file_), before);
    // A missing parent folder, or a path that names a folder, makes the write fail.
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", folder_ + "/missing/x.ini"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", folder_)) << "a folder is no file";
}

TEST_F(ProfileTest, StructsRoundTripWithChecksum) {
    // The record includes 0x00 and 0xFF bytes, so both ends of the byte range must round-trip.
    const std::array<uint8_t, 5> record = {0x00, 0xAB, 0x10, 0xFF, 0x7F};
    ASSERT_TRUE(
        WritePrivateProfileStruct("FILESANDPOS", "Key", record.data(), record.size(), file_));
    // 0x00+0xAB+0x10+0xFF+0x7F = 0x239, so the checksum byte is 0x39.
    EXPECT_EQ(GetPrivateProfileString("FILESANDPOS", "Key", "", file_), "00AB10FF7F39");

    std::array<uint8_t, 5> read{};
    // The section and key of a struct are found without regard to case, like any other value.
    EXPECT_TRUE(GetPrivateProfileStruct("filesandpos", "KEY", read.data(), read.size(), file_));
    EXPECT_EQ(read, record);

    std::array<uint8_t, 4> shorter{};
    // The buffer size must match the stored record's length, so asking for 4 bytes of a 5-byte
    // record fails. So does a key that does not exist.
    EXPECT_FALSE(GetPrivateProfileStruct("FILESANDPOS", "Key", shorter.data(), 4, file_));
    EXPECT_FALSE(GetPrivateProfileStruct("FILESANDPOS", "Missing", read.data(), 5, file_));

    // The four damaged values are a wrong checksum, a changed data byte with the old checksum, an
    // odd number of digits, and a non-hex digit.
    const char* damaged[] = {"00AB10FF7F38", "00AB10FF7E39", "00ab10ff7f3", "00AB10FF7FZ9"};
    for (const char* value : damaged) {
        ASSERT_TRUE(WritePrivateProfileString("FILESANDPOS", "Key", value, file_));
        // The buffer starts with known bytes, so the check after the call can show that a failed
        // read wrote nothing into it.
        std::array<uint8_t, 5> untouched = {1, 2, 3, 4, 5};
        EXPECT_FALSE(GetPrivateProfileStruct("FILESANDPOS", "Key", untouched.data(), 5, file_))
            << value;
        EXPECT_EQ(untouched, (std::array<uint8_t, 5>{1, 2, 3, 4, 5})) << value;
    }
    // The same record spelled in lower-case hex must read back successfully.
    ASSERT_TRUE(WritePrivateProfileString("FILESANDPOS", "Key", "00ab10ff7f39", file_));
    EXPECT_TRUE(GetPrivateProfileStruct("FILESANDPOS", "Key", read.data(), 5, file_))
        << "lower-case digits read too";
}

// Every change of a settings file over {a plain file, a link to a file outside, a link to a
// read-only file, a read-only file}: only the plain file changes; a link stays a link, the file
// it leads to keeps its bytes and mode, and a read-only file is refused, not made writable.
TEST_F(ProfileTest, NoChangeFollowsALinkOrChangesAMode) {
    using Change = std::function<bool(const std::string& file)>;
    // The four kinds of change are each applied to every write target kind.
    const std::pair<const char*, Change> changes[] = {
        {"set", [](const std::string& file) { return WritePrivateProfileString("s", "k", "new", file); }},
        {"delete key", [](const std::string& file) { return DeletePrivateProfileKey("s", "k", file); }},
        {"delete section", [](const std::string& file) { return DeletePrivateProfileSection("s", file); }},
        {"struct", [](const std::string& file) {
             // The struct change writes the raw bytes of an int, through the same checksummed path
             // as WritePrivateProfileStruct.
             const int value = 7;
             return WritePrivateProfileStruct("s", "k", &value, sizeof value, file);
         }},
    };
    using testenv::WriteTarget;
    const std::string original = "[s]\r\nk=old\r\n";
    for (const auto& [name, change] : changes) {
        for (WriteTarget kind : testenv::kEveryWriteTarget) {
            SCOPED_TRACE(std::string(name) + " over case " + std::to_string(int(kind)));
            // The outside folder holds the file that a link points to, and the program folder
            // holds the name that gets changed.
            const std::string outside = testenv::MakeTempFolder("outside") + "/settings.ini";
            const std::string file = testenv::MakeTempFolder("program") + "/settings.ini";
            // MakeWriteTarget lays out the given kind and answers the path of the file that really
            // holds the content. That is the link's target for a link, and the file itself
            // otherwise.
            const std::string real = testenv::MakeWriteTarget(kind, file, outside, original);
            const bool linked = testenv::IsLinked(kind);
            const mode_t mode = testenv::WriteTargetMode(kind);

            // Only the plain file may be changed, so only that kind answers true.
            EXPECT_EQ(change(file), kind == WriteTarget::Plain);
            struct stat status {};
            // lstat looks at the name itself rather than through a link, so a link that had been
            // replaced by a file would show here.
            ASSERT_EQ(lstat(file.c_str(), &status), 0);
            EXPECT_EQ(S_ISLNK(status.st_mode), linked) << "a link stays a link";
            // stat follows a link to the file it leads to, and that file's mode bits must still be
            // the ones the kind was made with.
            ASSERT_EQ(stat(real.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, mode);
            if (kind != WriteTarget::Plain) EXPECT_EQ(testenv::ReadFile(real), original);
            else EXPECT_NE(testenv::ReadFile(real), original);
        }
    }
}
