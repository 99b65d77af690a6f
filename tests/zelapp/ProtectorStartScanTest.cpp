// The start's look at a locked Photo Protector runs beside the window: what is posted to the
// window meanwhile is handled while the clean-up works in the folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>
#include <filesystem>
#include <string>

#include "core/account/AccountRecord.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "protector/EjpNames.h"
#include "tests/common/FolderChangeWait.h"
#include "tests/common/TestEnvironment.h"
#include "tests/protector/KilledWalk.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/ProtectorStartScan.h"

namespace {

namespace fs = std::filesystem;

// A hidden form a killed logout left beside an empty .ejp file is the photo's only copy: the
// clean-up gives it back its name, then the look finds it plain and asks to log in. What the
// window was asked to do before the look runs while it works, and may wait for the name.
TEST(ProtectorStartScan, TheLookAtALockedFolderRunsBesideTheWindow) {
    const std::string folder = testenv::MakeTempFolder("Photo Protector");
    ASSERT_TRUE(testenv::WriteFile(folder + "/" + walktest::KilledWalkName(walktest::KeyOfAKilledWalk(), "a.jpg"),
                                   "the photo, plain"));
    ASSERT_TRUE(testenv::WriteFile(folder + "/a.jpg.ejp", ""));
    AccountRecord account;
    account.m_bLoggedIn = 0;
    zeltest::ScriptedMessageBoxes boxes(IDCANCEL);
    bool looking = false, postedRan = false, namedMeanwhile = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            postedRan = looking;
            namedMeanwhile =
                testenv::BlockUntilInFolder(folder, [&] { return fs::exists(folder + "/a.jpg"); });
        },
        Qt::QueuedConnection);
    looking = true;
    RecoverProtectorAtStart(account, folder, nullptr);
    looking = false;
    EXPECT_TRUE(postedRan) << "the window answered only after the look";
    EXPECT_TRUE(namedMeanwhile);
    EXPECT_EQ(testenv::ReadFile(folder + "/a.jpg"), "the photo, plain");
    EXPECT_GE(boxes.shown.size(), 2u)
        << "the named form is told, and the plain photo asks to log in";
}

}  // namespace
