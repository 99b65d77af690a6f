// Damaged .ejp files (a cut copy, a flipped bit, a header field set to nothing or too much):
// deciphering answers a result code and never writes past its buffers.
#include <gtest/gtest.h>

#include "core/files/SharedRegistryKey.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"
#include "tests/common/FileMutator.h"
#include "tests/common/TestEnvironment.h"

// Two seeds are made, one from an empty photo and one from a 700-byte photo, so the damaged copies
// come both from a file that is header alone and from one with a body behind its header.
TEST(EjpFuzz, DamagedFilesAnswerAResult) {
    const std::string folder = testenv::MakeTempFolder("ejpfuzz");
    platform::Registry registry(testenv::MakeTempFolder("registry") + "/registry.db");
    AccountRecord account(registry);
    account.m_OptionBlock.userName = "alice";
    account.m_szPassword = "correct horse";
    std::vector<std::string> seeds;
    for (const size_t size : {size_t(0), size_t(700)}) {
        ASSERT_TRUE(testenv::WriteFile(folder + "/photo.jpg", std::string(size, 'j')));
        ASSERT_EQ(EncryptToFile(account, folder + "/photo.jpg", folder + "/photo.jpg.ejp"),
                  kEjpDone);
        seeds.push_back(testenv::ReadFile(folder + "/photo.jpg.ejp"));
    }
    // The key and the expected header come from the same pair the seeds were written with, so an
    // undamaged seed would decipher to kEjpDone and any other answer comes from the damage.
    const Rc4Key key = MakeFileKey("alice", "correct horse");
    const EjpHeader expected = BuildEjpHeader(account, "alice", "correct horse");
    const std::string damaged = folder + "/damaged.jpg.ejp";
    testenv::FuzzReader("ejp", seeds, 1000, [&](const std::string& bytes) {
        // Every damaged copy is written to the one path, over the previous one, so each call reads
        // only the bytes of this round.
        ASSERT_TRUE(testenv::WriteFile(damaged, bytes));
        // Each copy is deciphered with the last argument true and then false, so both ways through
        // the reader meet the same damaged bytes.
        for (const bool check : {true, false}) {
            const int result =
                DecryptFileWithHeader(damaged, folder + "/out.jpg", key, expected, check);
            EXPECT_TRUE(result == kEjpDone || result == kEjpMagicMismatch ||
                        result == kEjpVersionMismatch || result == kEjpCheckMismatch ||
                        result == kEjpCannotRead)
                << result;
        }
        // The answer is not checked: the call only has to return on these bytes rather than crash
        // or write out of bounds.
        IsProtectedFile(damaged);
    });
}
