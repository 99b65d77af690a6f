/*
 * Checks KeyMaterial. The built-in values must keep their sizes, and text overrides in hex must
 * replace single fields. Bad override lines must be refused without echoing their value and
 * without changing anything. A key file named by an environment variable must be read on first
 * use. BuildFileKey and SaltAlbumPassword must place the pieces in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/account/KeyMaterial.h"
#include "tests/common/TestEnvironment.h"

namespace {

// Turns bytes into lowercase hex, two digits per byte with the high half first, so byte 0xA3
// becomes "a3". This is the form override values are written in.
std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

TEST(KeyMaterial, BuiltInValuesKeepTheirRules) {
    const KeyMaterial material = KeyMaterial::Defaults();
    EXPECT_TRUE(material.IsValid());
    EXPECT_EQ(material.storedPasswordKey.size(), 128u);
    // Only the combined length of the two file-key pieces is fixed here, not how it splits between
    // them.
    EXPECT_EQ(material.fileKeyHead.size() + material.fileKeyTail.size(), 120u);
    EXPECT_EQ(material.text64Alphabet.size(), 64u);
}

TEST(KeyMaterial, OverridesReplaceSingleValues) {
    KeyMaterial material = KeyMaterial::Defaults();
    const std::string salt(28, 'S');
    std::string problems;
    // The text includes a comment line, CRLF line ends and spaces around the equals sign. All of
    // these must be accepted without any problem being reported.
    material.ApplyOverrides("# installation keys\r\nAccountSalt = " + Hex(salt) + "\r\n", &problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(material.accountSalt, salt);
    EXPECT_EQ(material.headerUserKey, KeyMaterial::Defaults().headerUserKey);
}

TEST(KeyMaterial, BadOverridesAreRefusedWithoutShowingTheValue) {
    std::string alphabet = KeyMaterial::Defaults().text64Alphabet;
    alphabet[1] = alphabet[0];
    const std::string nul = std::string(27, 'x') + '\0';
    // Each line breaks a different rule and is applied to fresh defaults on its own.
    const std::string lines[] = {
        "AccountSalt=" + Hex(std::string(27, 'x')),      // one byte short
        "AccountSalt=" + Hex(nul),                       // holds a NUL
        "AccountSalt=zz" + Hex(std::string(27, 'x')),    // not hex
        "Text64Alphabet=" + Hex(alphabet),               // a letter twice
        "StoredPasswordKey=" + Hex(std::string(128, '\x01')),  // not printable
        "NoSuchKey=00",
    };
    for (const std::string& line : lines) {
        KeyMaterial material = KeyMaterial::Defaults();
        std::string problems;
        material.ApplyOverrides(line, &problems);
        EXPECT_NE(problems, "") << line;
        // The report must not contain the rejected value text, so a key never lands in a message.
        EXPECT_EQ(problems.find(line.substr(line.find('=') + 1)), std::string::npos);
        // A refused line must leave the material valid and equal to the defaults.
        EXPECT_TRUE(material.IsValid());
        EXPECT_EQ(material.accountSalt, KeyMaterial::Defaults().accountSalt);
        EXPECT_EQ(material.text64Alphabet, KeyMaterial::Defaults().text64Alphabet);
    }
}

// The file named in the environment is read at the first use; the child process starts fresh,
// so its first use sees the variable set here.
TEST(KeyMaterial, FileNamedInTheEnvironmentOverridesTheDefaults) {
    const std::string path = testenv::MakeTempFolder("keys") + "/keys.txt";
    const std::string salt(28, 'k');
    testenv::WriteFile(path, "AccountSalt=" + Hex(salt) + "\n");
    setenv("MNEMORA_KEY_MATERIAL", path.c_str(), 1);
    // The threadsafe style re-runs the test binary for the child, so its first CurrentKeyMaterial
    // call reads the file. The exit code is 0 only if the salt came from the file and an untouched
    // field kept its default.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(CurrentKeyMaterial().accountSalt == salt &&
                                  CurrentKeyMaterial().fileKeyHead ==
                                      KeyMaterial::Defaults().fileKeyHead
                              ? 0
                              : 1),
                ::testing::ExitedWithCode(0), "");
    // Removing the variable keeps later tests in this process from reading the file on their first
    // use.
    unsetenv("MNEMORA_KEY_MATERIAL");
}

TEST(KeyMaterial, FileKeyPlacesThePiecesBetweenNameAndPassword) {
    const KeyMaterial& material = CurrentKeyMaterial();
    const FileKeyBuffer key = BuildFileKey("alice", "secret1");
    const std::string expected =
        "alice" + material.fileKeyHead + "secret1" + material.fileKeyTail;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.data()), expected.size()), expected);
    // The buffer's bytes after the assembled text must all be zero.
    EXPECT_TRUE(std::all_of(key.begin() + expected.size(), key.end(), [](uint8_t b) { return b == 0; }));

    // A name and password too long for the buffer are cut, leaving its last byte a NUL.
    const FileKeyBuffer longKey = BuildFileKey(std::string(100, 'n'), std::string(100, 'p'));
    // Byte 254 is the last one kept. It is tail byte 4 only when 100 + head length + 100 + 4 =
    // 254, so this check also pins the head piece at 50 bytes.
    EXPECT_EQ(longKey[254], static_cast<uint8_t>(material.fileKeyTail[4]));
    EXPECT_EQ(longKey[255], 0);
}

TEST(KeyMaterial, AlbumPasswordSitsBetweenItsSalts) {
    const KeyMaterial& material = CurrentKeyMaterial();
    EXPECT_EQ(SaltAlbumPassword("pw"), material.albumSaltBefore + "pw" + material.albumSaltAfter);
}

}  // namespace
