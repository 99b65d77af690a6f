/*
 * Checks the album password file format and the functions that write, read and check it. A file
 * starts with a fixed block of two tag fields and the MD5 hex text of the salted password. A
 * 32-bit length and the description text follow. `CheckAlbumPassword` depends only on that block,
 * so a damaged or missing description still lets a password be checked. `ReadPasswordDescription`
 * gives an empty or shortened description when the length field is bad. The last test builds a
 * package whose first entry is the password file and checks the file extracted from it.
 */
#include "core/account/KeyMaterial.h"
#include "core/account/Md5.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPasswordFile.h"

#include "platform/Paths.h"
#include "tests/common/ByteFields.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testenv::MakeTempFolder;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

using testenv::Field32;

// Builds the exact bytes a correct file must start with for `password`: both tags, then the MD5
// hex text of the salted password, which is 32 characters, so a full block is 40 bytes when each
// field is 4 bytes.
std::string BlockOf(const std::string& password) {
    const std::string salted = SaltAlbumPassword(password);
    return Field32(kAlbumPasswordTag0) + Field32(kAlbumPasswordTag1) + Md5HexString(salted.data(), salted.size());
}

}  // namespace

// The description lengths cover empty, one byte, a middle size and 1024 bytes, which must survive
// whole.
TEST(AlbumPasswordFile, RoundTripsDescriptionsAndChecksPasswordsExactly) {
    const std::string descriptions[] = {"", "x", std::string(300, 'd'), std::string(1024, 'k')};
    for (const std::string& description : descriptions) {
        std::string path;
        // `path` starts empty and is filled in by the writer with the name of the file it created.
        ASSERT_TRUE(WriteAlbumPasswordFile(path, "Secret7!", description));
        EXPECT_EQ(fs::path(path).parent_path().string() + "/", platform::TempFolder().value());
        EXPECT_EQ(fs::path(path).filename().string().rfind("qiv_pwd", 0), 0u) << path;
        // The whole file is compared byte for byte: the block, a length field equal to the
        // description size, then the raw description with no terminator.
        EXPECT_EQ(ReadFile(path), BlockOf("Secret7!") + Field32(static_cast<uint32_t>(description.size())) + description);
        EXPECT_EQ(ReadPasswordDescription(path), description);
        EXPECT_EQ(CheckAlbumPassword(path, "Secret7!"), 1);
        // A case change, a dropped or added trailing character, and an empty string must all fail:
        // only an exact match passes.
        for (const char* wrong : {"secret7!", "Secret7", "Secret7!!", ""})
            EXPECT_EQ(CheckAlbumPassword(path, wrong), 0) << wrong;
        fs::remove(path);
    }
}

// An empty password is still salted and hashed like any other, so only "" matches and a single
// space does not.
TEST(AlbumPasswordFile, EmptyPasswordIsCheckedLikeAnyOther) {
    const std::string path = MakeTempFolder("pwd") + "/empty";
    ASSERT_TRUE(WriteAlbumPasswordRecord(path, "", "d"));
    EXPECT_EQ(CheckAlbumPassword(path, ""), 1);
    EXPECT_EQ(CheckAlbumPassword(path, " "), 0);
}

TEST(AlbumPasswordFile, LongTextsAreBoundedOnBothSides) {
    const std::string folder = MakeTempFolder("pwdlong");
    // A description longer than a player shows is cut at a character boundary, never dropped.
    const std::string euro = "\xE2\x82\xAC";
    std::string longDescription;
    // Each copy is three bytes, so 400 copies make 1200 bytes. 1023 bytes is 341 whole copies, the
    // longest cut that stays within the 1024-byte limit without splitting one.
    for (int i = 0; i < 400; ++i) longDescription += euro;
    ASSERT_TRUE(WriteAlbumPasswordRecord(folder + "/d", "password", longDescription));
    EXPECT_EQ(ReadPasswordDescription(folder + "/d"), longDescription.substr(0, 1023));

    const std::string fits(kAlbumPasswordMaxLength, 'p');
    ASSERT_TRUE(WriteAlbumPasswordRecord(folder + "/p", fits, ""));
    EXPECT_EQ(CheckAlbumPassword(folder + "/p", fits), 1);
    // One character past `kAlbumPasswordMaxLength` is refused outright, and no file is left
    // behind.
    EXPECT_FALSE(WriteAlbumPasswordRecord(folder + "/q", fits + "p", ""));
    EXPECT_FALSE(fs::exists(folder + "/q"));
    // Checking with an over-long password against a valid file gives 0, not an error.
    EXPECT_EQ(CheckAlbumPassword(folder + "/p", fits + "p"), 0);
    EXPECT_FALSE(WriteAlbumPasswordRecord(folder + "/no/such/dir/f", "password", ""));
}

TEST(AlbumPasswordFile, DamagedFilesGiveNoDescriptionAndStillCheck) {
    const std::string folder = MakeTempFolder("pwddamaged");
    const std::string block = BlockOf("password");
    struct Case {
        const char* what;
        std::string bytes;
        std::string description;
        int check;
    };
    // Every case with the full 40-byte block still checks as 1, whatever follows it. The 39-byte
    // block, the empty file and the missing file give 0. 0xFFFFFFFF is -1 when read as signed,
    // which is why that case is named negative. A NUL inside the text ends the description at
    // "ab".
    const Case cases[] = {
        {"length 0", block + Field32(0), "", 1},
        {"length negative", block + Field32(0xFFFFFFFFu) + "abc", "", 1},
        {"length above 1024", block + Field32(1025) + std::string(1025, 'a'), "", 1},
        {"length beyond the file", block + Field32(10) + "short", "", 1},
        {"NUL inside", block + Field32(5) + std::string("ab\0cd", 5), "ab", 1},
        {"no length field", block, "", 1},
        {"short block", block.substr(0, 39), "", 0},
        {"empty file", "", "", 0},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/f";
        ASSERT_TRUE(WriteFile(path, c.bytes));
        EXPECT_EQ(ReadPasswordDescription(path), c.description) << c.what;
        EXPECT_EQ(CheckAlbumPassword(path, "password"), c.check) << c.what;
    }
    EXPECT_EQ(ReadPasswordDescription(folder + "/missing"), "");
    EXPECT_EQ(CheckAlbumPassword(folder + "/missing", "password"), 0);
}

TEST(AlbumPasswordFile, TravelsAsTheFirstPackageEntry) {
    const std::string folder = MakeTempFolder("pwdpackage");
    std::string passwordFile;
    ASSERT_TRUE(WriteAlbumPasswordFile(passwordFile, "Holiday2024", "Our trip"));
    ASSERT_TRUE(WriteFile(folder + "/player", "player program"));
    ASSERT_TRUE(WriteFile(folder + "/$$$tmp", "archive"));
    CAlbumPackage package;
    // The password file is added first, so it becomes entry 0, which is the entry extracted below.
    ASSERT_TRUE(package.AddFile(passwordFile));
    ASSERT_TRUE(package.AddFile(folder + "/$$$tmp"));
    ASSERT_EQ(package.Build(folder + "/player", folder + "/album.exe"), kAlbumPackageDone);

    const std::string out = MakeTempFolder("pwdout");
    ASSERT_EQ(CAlbumPackage().ExtractEntryFrom(folder + "/album.exe", 0, out), kAlbumPackageDone);
    // Extraction keeps the entry's own file name inside the output folder.
    const std::string extracted = out + "/" + fs::path(passwordFile).filename().string();
    EXPECT_EQ(ReadPasswordDescription(extracted), "Our trip");
    EXPECT_EQ(CheckAlbumPassword(extracted, "Holiday2024"), 1);
    EXPECT_EQ(CheckAlbumPassword(extracted, "holiday2024"), 0);
}
