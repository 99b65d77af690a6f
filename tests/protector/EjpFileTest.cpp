/*
 * Tests the .ejp format end to end. A plain file is enciphered into a header followed by a body of
 * the same length, then deciphered back. The tests check the header's fields and the refusals for
 * a wrong user or password, another format version, a file cut short and an .ejp source. They also
 * check what each failure leaves on the disk. Every test gets its own temp folder and registry
 * store, and the fixture's account holds alice and a fixed password in memory. Protect writes a
 * plain file and its .ejp beside it. DecryptFileWithHeader is called directly where a test needs
 * its result code rather than DecryptToFile's bool.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/account/KeyMaterial.h"
#include "core/account/Md5.h"
#include "core/files/SharedRegistryKey.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorWalk.h"
#include "tests/common/OtherUser.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace {

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

// Deterministic pseudo-random bytes: a linear congruential step seeded with size + 1, keeping bits
// 23 to 30 of each state. Equal sizes give equal bytes, which is why Photo(3000) can be compared
// with itself. For example, Photo(1) steps x from 2 to 2207042835, and 2207042835 >> 23 is 263,
// whose low byte gives 7.
std::string Photo(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = static_cast<uint32_t>(size) + 1;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 23);
    }
    return bytes;
}

// Counts only the folder's direct entries, not its subfolders; tests use it to show that no
// temporary file remains.
size_t FilesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
}

class EjpFileTest : public ::testing::Test {
protected:
    std::string folder_ = testenv::MakeTempFolder("ejp");
    platform::Registry registry_{testenv::MakeTempFolder("registry") + "/registry.db"};
    // Built from registry_, which must stay declared above it.
    AccountRecord account_{registry_};

    // Sets the user and password in memory only, without SaveOptionBlock; enciphering and
    // deciphering take them from the record.
    void SetUp() override {
        account_.m_OptionBlock.userName = "alice";
        account_.m_szPassword = "correct horse";
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // A plain file and its .ejp, made by the logged-in account.
    std::string Protect(const std::string& name, const std::string& bytes) {
        WriteFile(Path(name), bytes);
        EXPECT_EQ(EncryptToFile(account_, Path(name), Path(name + ".ejp")), kEjpDone);
        return Path(name + ".ejp");
    }
};

TEST_F(EjpFileTest, PlainFileComesBackByteForByte) {
    // The stored version text is copied into each header; the next test shows that only its first
    // seven characters are kept.
    registry_.WriteValue(kSharedKeyRoot, kSharedKeyPath, "psversion",
                         platform::RegValue::String("2.5.0.1234"),
                         platform::KeyDisposition::CreateWithParents);
    // Around the header size and across the 1 MiB blocks of the stream, growing and then
    // shrinking, as the block a file goes through is the one the thread's last file used.
    for (size_t size : {size_t{0}, size_t{1}, size_t{119}, size_t{120}, size_t{121},
                        (size_t{1} << 20) + 7, size_t{121}, size_t{119}, size_t{1}}) {
        const std::string plain = Photo(size);
        const std::string ejp = Protect("photo.jpg", plain);
        const std::string stored = ReadFile(ejp);
        // The stored file is the header plus exactly the plain file's length, so size 0 gives a
        // file that is only a header.
        ASSERT_EQ(stored.size(), size + EjpHeader::kSize) << size;
        // For files over 16 bytes, the first 16 plain bytes must not appear anywhere in the stored
        // file, a rough sign that the body is enciphered.
        if (size > 16) {
            EXPECT_EQ(stored.find(plain.substr(0, 16)), std::string::npos);
        }

        // The plain file is removed so the decipher has to create it again.
        fs::remove(Path("photo.jpg"));
        ASSERT_TRUE(DecryptToFile(account_, ejp, Path("photo.jpg"))) << size;
        EXPECT_EQ(ReadFile(Path("photo.jpg")), plain) << size;
        // Only photo.jpg and photo.jpg.ejp remain; any third entry would be a temporary file left
        // by either direction.
        EXPECT_EQ(FilesIn(folder_), 2u) << "no temporary file is left";
    }
}

TEST_F(EjpFileTest, HeaderCarriesTheFormatFields) {
    registry_.WriteValue(kSharedKeyRoot, kSharedKeyPath, "psversion",
                         platform::RegValue::String("2.5.0.1234"),
                         platform::KeyDisposition::CreateWithParents);
    // The stored pwn value, 9 here, is copied into the header.
    registry_.WriteValue(kSharedKeyRoot, kSharedKeyPath, "pwn", platform::RegValue::Dword(9));
    const std::string stored = ReadFile(Protect("a.jpg", "plain"));
    EjpHeader::Bytes bytes;
    std::copy_n(stored.begin(), bytes.size(), bytes.begin());
    const EjpHeader header = EjpHeader::FromBytes(bytes);
    // The first four bytes are the magic, with a zero as its fourth byte.
    EXPECT_EQ(std::string(stored, 0, 4), std::string("EPG\0", 4));
    EXPECT_EQ(header.version, 1u);
    EXPECT_EQ(header.pwn, 9u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.versionText.data())), "2.5.0.1");
    // The header time is in seconds and must be within a minute of the test's own clock.
    EXPECT_NEAR(header.time, static_cast<double>(std::time(nullptr)), 60);

    const KeyMaterial& keys = CurrentKeyMaterial();
    // The check text is the password, then the user, wrapped in the key material's three
    // separators; its MD5 fills the first 16 bytes of the check field, and the rest must be zero.
    const std::string checkText = keys.checkSeparatorOpen + "correct horse" +
                                  keys.checkSeparatorMiddle + "alice" + keys.checkSeparatorClose;
    uint8_t digest[16];
    Md5Digest(checkText.data(), checkText.size(), digest);
    EXPECT_TRUE(std::equal(digest, digest + 16, header.check.begin()));
    EXPECT_TRUE(std::all_of(header.check.begin() + 16, header.check.end(), [](uint8_t b) { return !b; }));

    // The name and tail fields decipher under their fixed keys.
    std::array<uint8_t, 32> name = header.userName, tail = header.passwordTail;
    Rc4CryptWithKey(name.data(), BuildHeaderUserKey(), name.size());
    Rc4CryptWithKey(tail.data(), BuildHeaderPasswordKey(), tail.size());
    EXPECT_STREQ(reinterpret_cast<const char*>(name.data()), "alice");
    // "ct horse" is the last eight characters of the thirteen-character password, so this field
    // holds the password's tail.
    EXPECT_STREQ(reinterpret_cast<const char*>(tail.data()), "ct horse");
}

TEST_F(EjpFileTest, WrongUserOrPasswordIsRefusedBeforeWriting) {
    const std::string ejp = Protect("photo.jpg", Photo(5000));
    fs::remove(Path("photo.jpg"));
    struct Case {
        const char* user;
        const char* password;
    };
    // A change of letter case in either field, or another user, is enough to be refused.
    for (const Case& c : {Case{"alice", "correct horsE"}, Case{"Alice", "correct horse"},
                          Case{"bob", "correct horse"}}) {
        // The header is built from the given pair, and the stored check field is compared with it
        // before any output is written.
        EXPECT_EQ(DecryptFileWithHeader(ejp, Path("photo.jpg"), MakeFileKey(c.user, c.password),
                                        BuildEjpHeader(account_, c.user, c.password), true),
                  kEjpCheckMismatch)
            << c.user << " " << c.password;
        EXPECT_FALSE(DecryptFileAs(account_, ejp, Path("photo.jpg"), c.user, c.password));
        // No output file exists after any refusal.
        EXPECT_FALSE(fs::exists(Path("photo.jpg")));
    }
    // The right pair still works after the refusals, so nothing was changed on the way.
    EXPECT_TRUE(DecryptFileAs(account_, ejp, Path("photo.jpg"), "alice", "correct horse"));
}

TEST_F(EjpFileTest, AnotherAccountsFileIsRefused) {
    const std::string ejp = Protect("photo.jpg", Photo(300));
    // A plain file already sits under the target name; bob's refused decipher must leave its text
    // unchanged.
    WriteFile(Path("photo.jpg"), "the plain file that is there");
    AccountRecord other(registry_);
    other.m_OptionBlock.userName = "bob";
    other.m_szPassword = "another password";
    EXPECT_FALSE(DecryptToFile(other, ejp, Path("photo.jpg")));
    EXPECT_EQ(ReadFile(Path("photo.jpg")), "the plain file that is there");
}

TEST_F(EjpFileTest, OtherVersionIsRefused) {
    const std::string ejp = Protect("photo.jpg", Photo(300));
    std::string stored = ReadFile(ejp);
    // Only the version byte is changed; the magic and check stay valid, so the version test is
    // what refuses the file.
    stored[EjpHeader::kVersionOffset] = 2;
    WriteFile(ejp, stored);
    EXPECT_EQ(DecryptFileWithHeader(ejp, Path("out.jpg"), MakeFileKey("alice", "correct horse"),
                                    BuildEjpHeader(account_, "alice", "correct horse"), true),
              kEjpVersionMismatch);
    EXPECT_FALSE(fs::exists(Path("out.jpg")));
}

// A file cut short inside its header is no .ejp file: it never decrypts to an (empty) success,
// and the plain file already there stays.
TEST_F(EjpFileTest, ShortFilesNeverDecrypt) {
    const std::string stored = ReadFile(Protect("photo.jpg", Photo(1000)));
    // Every length stops inside the header, and the result is a magic mismatch even at length 4,
    // where the four magic bytes are present.
    for (size_t length : {size_t{0}, size_t{4}, size_t{119}}) {
        WriteFile(Path("cut.jpg.ejp"), stored.substr(0, length));
        WriteFile(Path("cut.jpg"), "kept");
        EXPECT_EQ(DecryptFileWithHeader(Path("cut.jpg.ejp"), Path("cut.jpg"),
                                        MakeFileKey("alice", "correct horse"),
                                        BuildEjpHeader(account_, "alice", "correct horse"), true),
                  kEjpMagicMismatch)
            << length;
        EXPECT_FALSE(DecryptToFile(account_, Path("cut.jpg.ejp"), Path("cut.jpg")));
        EXPECT_EQ(ReadFile(Path("cut.jpg")), "kept");
    }
}

TEST_F(EjpFileTest, AnEjpFileIsNeverEncipheredTwice) {
    const std::string ejp = Protect("photo.jpg", Photo(500));
    const std::string stored = ReadFile(ejp);
    WriteFile(Path("twice.ejp"), "existing");
    // An .ejp source is refused with a magic mismatch, and neither the existing target nor the
    // source is touched.
    EXPECT_EQ(EncryptToFile(account_, ejp, Path("twice.ejp")), kEjpMagicMismatch);
    EXPECT_EQ(ReadFile(Path("twice.ejp")), "existing");
    EXPECT_EQ(ReadFile(ejp), stored);
}

TEST_F(EjpFileTest, MissingSourceCannotBeRead) {
    // A missing source gives a read failure in both directions, and no file is created in the
    // folder.
    EXPECT_EQ(EncryptToFile(account_, Path("none.jpg"), Path("none.jpg.ejp")), kEjpCannotRead);
    EXPECT_FALSE(DecryptToFile(account_, Path("none.jpg.ejp"), Path("none.jpg")));
    EXPECT_EQ(FilesIn(folder_), 0u);
}

// A full disk (here: the file size limit) fails the write; the source and the file already
// under the target name stay as they were and no partial file is left.
TEST_F(EjpFileTest, FailedWriteLeavesSourceAndTargetUntouched) {
    const std::string plain = Photo(3 << 20);
    const std::string ejp = Protect("photo.jpg", plain);
    const std::string stored = ReadFile(ejp);
    WriteFile(Path("old.jpg"), "old plain file");

    // With SIGXFSZ ignored, going past the file-size limit makes the write fail with an error
    // instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // A 1 MiB limit against a 3 MiB photo makes both directions run past it.
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int encrypted = EncryptToFile(account_, Path("photo.jpg"), ejp);
    const bool decrypted = DecryptToFile(account_, ejp, Path("old.jpg"));
    // The saved limit is restored before any check runs, so a failed check cannot leave the small
    // limit in place.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(encrypted, kEjpCannotWrite);
    EXPECT_FALSE(decrypted);
    EXPECT_EQ(ReadFile(Path("photo.jpg")), plain);
    EXPECT_EQ(ReadFile(ejp), stored);
    EXPECT_EQ(ReadFile(Path("old.jpg")), "old plain file");
    // Three files remain: photo.jpg, photo.jpg.ejp and old.jpg, with no partial output.
    EXPECT_EQ(FilesIn(folder_), 3u);
}

// A photo's mode is its own: deciphering leaves the .ejp file's mode as it was (removing a file
// needs no write permission on it), so a walk stopped half-way changes no file's mode.
TEST_F(EjpFileTest, DecryptingLeavesTheSourcesModeAlone) {
    const std::string ejp = Protect("photo.jpg", Photo(100));
    // The .ejp is left readable by its owner only, with no write permission.
    fs::permissions(ejp, fs::perms::owner_read);
    ASSERT_TRUE(DecryptToFile(account_, ejp, Path("back.jpg")));
    EXPECT_EQ(fs::status(ejp).permissions(), fs::perms::owner_read);
}

// The one-file encipher (a backup's .ejp entries) puts the file on the disk before it takes its
// name; when that fails, nothing takes the name.
TEST_F(EjpFileTest, OneFileIsOnTheDiskBeforeItTakesItsName) {
    WriteFile(Path("photo.jpg"), Photo(5000));
    std::vector<bool> namedAtFlush;
    // Records at each flush whether the target name already exists; the single entry false shows
    // the data was flushed before the name appeared.
    SetProtectorWalkFlusher([&](const std::vector<int>&) {
        namedAtFlush.push_back(fs::exists(Path("photo.jpg.ejp")));
        return true;
    });
    EXPECT_EQ(EncryptToFile(account_, Path("photo.jpg"), Path("photo.jpg.ejp")), kEjpDone);
    EXPECT_EQ(namedAtFlush, std::vector<bool>{false});

    // A flusher that fails makes enciphering report a write failure, and the target name is never
    // created.
    SetProtectorWalkFlusher([](const std::vector<int>&) { return false; });
    EXPECT_EQ(EncryptToFile(account_, Path("photo.jpg"), Path("again.jpg.ejp")), kEjpCannotWrite);
    // An empty function restores the default flushing for later tests.
    SetProtectorWalkFlusher({});
    EXPECT_FALSE(fs::exists(Path("again.jpg.ejp")));
    EXPECT_EQ(FilesIn(folder_), 2u) << "no hidden file is left";
}

// An ordinary owner's read-only photo keeps its extended attributes through both forms: a user
// may set attributes only on a file it may write, so the new form gets the photo's mode last.
// (Root may write any file: run as root, the walk runs as another user.)
TEST_F(EjpFileTest, AnOrdinaryOwnersReadOnlyPhotoKeepsItsAttributes) {
    const testenv::OtherUsersFolder place("owner");
    // Skips where no folder owned by another user can be prepared, giving the reason.
    if (!place.WhyNot().empty())
        GTEST_SKIP() << place.WhyNot();
    const std::string folder = place.Path();
    const std::string photo = folder + "/photo.jpg";
    WriteFile(photo, Photo(3000));
    // Only a file system without extended attributes skips; the attribute is set before the file
    // becomes read-only.
    if (lsetxattr(photo.c_str(), "user.xdg.tags", "beach", 5, 0) != 0 && errno == ENOTSUP)
        GTEST_SKIP() << folder << " keeps no extended attributes";
    ASSERT_EQ(chmod(photo.c_str(), 0444), 0);
    // Under root the folder and photo are handed to the other user, so the round trip runs as an
    // ordinary owner.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(folder.c_str(), testenv::kOtherUser, testenv::kOtherUser), 0);
        ASSERT_EQ(chown(photo.c_str(), testenv::kOtherUser, testenv::kOtherUser), 0);
    }
    const Rc4Key key = MakeFileKey("alice", "correct horse");
    const EjpHeader header = MakeEjpHeader("alice", "correct horse", 0, "", 0);
    // Both directions run as the other user, and the call must report 0.
    ASSERT_EQ(testenv::RunAsOtherUser([&] {
                  return EncryptFileWithHeader(photo, photo + ".ejp", key, header) == kEjpDone &&
                         DecryptFileWithHeader(photo + ".ejp", folder + "/back.jpg", key, header, true) == kEjpDone;
              }),
              0);
    for (const std::string& path : {photo + ".ejp", folder + "/back.jpg"}) {
        char value[16] = {};
        // Both forms carry the five-byte tag value and the photo's read-only mode.
        EXPECT_EQ(lgetxattr(path.c_str(), "user.xdg.tags", value, sizeof value), 5) << path;
        EXPECT_STREQ(value, "beach") << path;
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0444)) << path;
    }
    EXPECT_EQ(ReadFile(folder + "/back.jpg"), Photo(3000));
}

TEST_F(EjpFileTest, ProtectedFileIsTestedByNameAndMagic) {
    // A directory whose name ends in .ejp, holding files to test.
    fs::create_directories(Path("album.ejp"));
    WriteFile(Path("album.ejp/inside.jpg"), std::string("EPG\0", 4) + Photo(200));
    WriteFile(Path("album.ejp/inside.jpg.EJP"), std::string("epg\0", 4) + Photo(200));
    WriteFile(Path("short.ejp"), "EPG");
    WriteFile(Path("other.ejp"), "EPGX and more");
    const struct {
        std::string path;
        bool isProtected;
    } cases[] = {
        {Protect("photo.jpg", Photo(10)), true},
        {Path("album.ejp/inside.jpg.EJP"), true},
        {Path("short.ejp"), true},
        {Path("album.ejp/inside.jpg"), false},
        {Path("album.ejp"), false},
        {Path("other.ejp"), false},
        {Path("missing.ejp"), false},
    };
    // The cases show the rules: a name ending in .ejp in any letter case counts, a directory or
    // missing file never does, a fourth byte other than zero rejects, letter case of the magic is
    // ignored, and a three-byte file still counts.
    for (const auto& c : cases) EXPECT_EQ(IsProtectedFile(c.path), c.isProtected) << c.path;

    // Lower-case magic passes the test but is not the format's magic.
    EXPECT_EQ(DecryptFileWithHeader(Path("album.ejp/inside.jpg.EJP"), Path("x.jpg"),
                                    MakeFileKey("alice", "correct horse"),
                                    BuildEjpHeader(account_, "alice", "correct horse"), true),
              kEjpMagicMismatch);
}

TEST(EjpFileKey, IsTheFirst128BytesOfTheKeyText) {
    const FileKeyBuffer text = BuildFileKey("alice", "correct horse");
    // std::equal walks key's whole length from the start of text, so the key must equal the text's
    // leading bytes.
    const Rc4Key key = MakeFileKey("alice", "correct horse");
    EXPECT_TRUE(std::equal(key.begin(), key.end(), text.begin()));
}

}  // namespace
