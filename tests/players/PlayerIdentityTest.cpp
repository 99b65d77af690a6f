// A received album shows the suite's icon: the players go to desktops the suite is not on, so
// they carry it inside. Run on a private X server, as a desktop shows them.
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "core/formats/AlbumPackage.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/ShownIdentity.h"
#include "tests/players/AlbumFixture.h"

using namespace playertest;

TEST(PlayerIdentity, AReceivedAlbumShowsTheSuitesIcon) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    testenv::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    for (const char* player : {"zelcab", "pocketreel"}) {
        SCOPED_TRACE(player);
        const std::string work = testenv::MakeTempFolder("album");
        ASSERT_TRUE(WriteAlbumArchive(work + "/$$$tmp", PlayableAlbum("[attrib]\r\n")));
        CAlbumPackage package;
        ASSERT_TRUE(package.AddFile(work + "/$$$tmp"));
        ASSERT_EQ(package.Build(testenv::BuiltProgram(player), work + "/Photo_Album.exe"), kAlbumPackageDone);

        std::string why;
        const auto shown =
            testenv::StartAndReadIdentity(work + "/Photo_Album.exe", {}, display.Name(), IDENTITY_PROBE, why);
        ASSERT_TRUE(shown) << why;
        // No menu entry of the suite is on the receiver's desktop; the icon comes along.
        EXPECT_NE(shown->probeNote.find(" icon=1"), std::string::npos) << shown->probeNote;
        EXPECT_NE(shown->windowProperties.find("_NET_WM_ICON(CARDINAL) = "), std::string::npos)
            << shown->windowProperties;
    }
}
