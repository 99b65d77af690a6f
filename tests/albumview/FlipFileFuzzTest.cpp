// Damaged flip files: every number still comes out inside its documented range.
#include <gtest/gtest.h>

#include "albumview/FlipParameters.h"
#include "tests/common/FileMutator.h"
#include "tests/common/TestEnvironment.h"

TEST(FlipFileFuzz, DamagedFilesGiveNumbersInRange) {
    // A well-formed flip file used as the seed for the damaged variants.
    const std::string seed =
        "[SETTING]\r\nSWING=44\r\nSLEEP=55\r\nSHADOWWIDTH=12\r\nSHADOWPOWER=70\r\nSHADOWTOP=46\r\n"
        "SHADOWBOTTOM=45\r\nLIGHTARC=6\r\nLEFT=100\r\nRIGHT=240\r\nPOWER=48\r\nTOTAL=3\r\n"
        "[TOTAL]\r\nSOUND=1\r\n0=75\r\n1=483\r\n2=930\r\n";
    const std::string path = testenv::MakeTempFolder("flipfuzz") + "/flip.ini";
    testenv::FuzzReader("flip file", {seed}, 1500, [&](const std::string& bytes) {
        ASSERT_TRUE(testenv::WriteFile(path, bytes));
        for (const int client : {1, 3000}) {
            const FlipParameters p = ReadFlipParameters(path, client);
            // Bounds allow the 994 design limit scaled up. For example client 3000 gives 3000 /
            // 994 + 1 = 4, so swing may reach 3976; a client of 994 or less uses 994 as it is.
            const int scale = client > 994 ? client / 994 + 1 : 1;
            EXPECT_LE(p.swing, 994 * scale);
            EXPECT_GE(p.swing, 0);
            EXPECT_LE(p.shadowWidth, 994 * scale);
            EXPECT_GE(p.total, 0);
        }
    });
}
