// The stored form of a locked photo is fixed: an .ejp file written today must be byte for byte the
// one every earlier version wrote, or photos locked before could not be opened again. These tests
// pin whole files against digests taken once, for each way a file is written (alone, by a walk
// that writes new forms over the old forms it keeps), across the cipher's block boundaries.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/account/Md5.h"
#include "protector/EjpFile.h"
#include "protector/EjpHeader.h"
#include "tests/common/TestEnvironment.h"
#include "tests/protector/WalkFixture.h"

namespace {

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

std::string Md5Hex(const std::string& bytes) {
    uint8_t digest[Md5::kDigestSize];
    Md5Digest(bytes.data(), bytes.size(), digest);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t b : digest) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

// A photo's bytes that depend on nothing but the size.
std::string KnownPhoto(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

struct KnownFile {
    size_t size;
    const char* wholeFile;  // MD5 of the .ejp file, header included
    const char* body;       // MD5 of what follows the header: the photo XORed with the RC4
                            // keystream of the file key, worked out apart from this code
};

// Below, at and around the 1 MiB block the file is read through, and a photo's usual size.
const KnownFile kKnownFiles[] = {
    {1, "3683759807652d58f7f376fa9b0836d3", "c0cb5f0fcf239ab3d9c1fcd31fff1efc"},
    {4095, "c43f3fbc280e38c99e9b80f5226f3e19", "7852c73629f31aa4a8e7470b853fc437"},
    {(size_t{1} << 20) - 1, "399476dda58f043f3bf073e6b412d2b8", "fdd3dff3f50e8bc2a20d051d46d92496"},
    {size_t{1} << 20, "a73dff591ec406eadfe5d8043a2335d9", "c496aac68a4ff9d425ceb2e7ae2c51e0"},
    {(size_t{1} << 20) + 121, "257197b3235b62442e59dc24e3c2df06", "5a67bc084b541f380fd035a27cb2b5ba"},
    {(size_t{4} << 20) + 7, "1a52cdd155f425a8db3fbc0bdb8e2ab1", "b1cf77e55a98f0d963d620c450b4c984"},
};

TEST(EjpKnownAnswer, AFileAloneIsTheStoredFormByteForByte) {
    const std::string folder = testenv::MakeTempFolder("known");
    const Rc4Key key = MakeFileKey("alice", "correct horse");
    const EjpHeader header = MakeEjpHeader("alice", "correct horse", 9, "2.5.0.1", 1700000000);
    for (const KnownFile& known : kKnownFiles) {
        const std::string plain = folder + "/photo.jpg", ejp = folder + "/photo.jpg.ejp";
        WriteFile(plain, KnownPhoto(known.size));
        fs::remove(ejp);
        ASSERT_EQ(EncryptFileWithHeader(plain, ejp, key, header), kEjpDone) << known.size;
        const std::string stored = ReadFile(ejp);
        EXPECT_EQ(Md5Hex(stored), known.wholeFile) << known.size;
        EXPECT_EQ(Md5Hex(stored.substr(EjpHeader::kSize)), known.body) << known.size;
    }
}

// A walk writes its files on several workers, most of them over old forms of earlier files cut
// to size: each body is still the one stream of its photo.
class EjpKnownAnswerWalk : public walktest::ProtectorWalkTest {};

TEST_F(EjpKnownAnswerWalk, AWalkWritesTheStoredFormOfEveryPhoto) {
    walktest::WalkThreads threads(4);
    account_.m_OptionBlock.userName = "alice";
    account_.m_szPassword = "correct horse";
    for (size_t k = 0; k < std::size(kKnownFiles); ++k)
        Put("album/photo" + std::to_string(k) + ".jpg", KnownPhoto(kKnownFiles[k].size));
    // Twice: the second logout writes over the old forms the login left it.
    for (int round = 0; round < 2; ++round) {
        Walk(true);
        for (size_t k = 0; k < std::size(kKnownFiles); ++k) {
            const std::string stored = ReadFile(Path("album/photo" + std::to_string(k) + ".jpg.ejp"));
            ASSERT_GT(stored.size(), EjpHeader::kSize) << k;
            EXPECT_EQ(Md5Hex(stored.substr(EjpHeader::kSize)), kKnownFiles[k].body) << round << " " << k;
        }
        Walk(false);
    }
}

}  // namespace
