// Photos put into the locked Photo Protector while the program runs are noticed and told once.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "organizer/ProtectorPlainWatch.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::WaitFor;

// A photo copied into an album of the locked folder is told with its path; the .ejp files
// beside it are not; a change that brings nothing new is not told again, and an open folder
// tells nothing.
TEST(ProtectorPlainWatch, APhotoPutIntoTheLockedFolderIsToldOnce) {
    const std::string protector = testenv::MakeTempFolder("Photo Protector");
    const std::string kept = MakeFolder(protector, "Kept");
    MakeFile(kept, "old.jpg.ejp", 200);
    bool locked = true;
    std::vector<std::vector<std::string>> told;
    CProtectorPlainWatch watch(
        [&] { return locked; },
        [&](const std::vector<std::string>& plain) { told.push_back(plain); });
    watch.Watch(protector);

    const std::string photo = MakePhoto(kept, "new.jpg");
    ASSERT_TRUE(WaitFor([&] { return !told.empty(); }));
    EXPECT_EQ(told.front(), std::vector<std::string>{photo});

    MakeFile(kept, "notes.txt");
    watch.Check();
    EXPECT_EQ(told.size(), 1u) << "the same photo is told once";

    // An album copied in is watched too.
    const std::string trip = MakeFolder(protector, "Trip");
    watch.Check();
    MakePhoto(trip, "beach.jpg");
    ASSERT_TRUE(WaitFor([&] { return told.size() == 2; }));
    EXPECT_EQ(told.back().size(), 2u);

    locked = false;
    MakePhoto(trip, "more.jpg");
    watch.Check();
    EXPECT_EQ(told.size(), 2u) << "an open folder's photos are plain by right";
}

}  // namespace
