#include "organizer/FolderWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::WaitFor;

bool Holds(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

TEST(FolderWatch, EachFolderThatLeavesItsPlaceIsToldOnce) {
    const std::string top = testenv::MakeTempFolder("Folder-Album");
    const std::string deep = MakeFolder(top, "a/b/c");
    const std::string music = MakeFolder(top, "music");
    const std::string elsewhere = MakeFolder(testenv::MakeTempFolder("elsewhere"), "music");
    const std::string linked = top + "/linked";
    fs::create_directory_symlink(elsewhere, linked);
    std::vector<std::string> told;
    CFolderWatch watch([&](const std::vector<std::string>& gone) {
        told.insert(told.end(), gone.begin(), gone.end());
    });
    watch.Watch({deep, music, linked}, top);

    // A folder above the watched one renamed: the watched one is gone from its place.
    fs::rename(top + "/a/b", top + "/a/renamed");
    EXPECT_TRUE(WaitFor([&] { return Holds(told, deep); }));
    fs::remove_all(music);
    EXPECT_TRUE(WaitFor([&] { return Holds(told, music); }));
    // Told once; a link to a folder is a folder there.
    MakeFile(top, "more.txt");
    watch.Check();
    EXPECT_EQ(told, (std::vector<std::string>{deep, music}));

    // Gone before the owner could look again: still told, once he does.
    const std::string album = MakeFolder(top, "album");
    watch.Watch({album}, top);
    fs::remove(album);
    watch.Watch({album, linked}, top);
    EXPECT_TRUE(WaitFor([&] { return Holds(told, album); }));
    // Not there when asked for: nothing to tell.
    told.clear();
    watch.Watch({top + "/never", linked}, top);
    watch.Check();
    EXPECT_TRUE(told.empty());
    // The folder a link leads to goes: the linked folder went.
    fs::remove_all(elsewhere);
    EXPECT_TRUE(WaitFor([&] { return Holds(told, linked); }));
}

TEST(FolderWatch, NothingIsToldWhileTheOwnerCannotBeTold) {
    const std::string top = testenv::MakeTempFolder("Folder-Album");
    const std::string album = MakeFolder(top, "album");
    bool ready = false;
    std::vector<std::string> told;
    CFolderWatch watch([&](const std::vector<std::string>& gone) { told = gone; },
                       [&] { return ready; });
    watch.Watch({album}, top);
    fs::remove(album);
    watch.Check();
    EXPECT_TRUE(told.empty());
    ready = true;
    EXPECT_TRUE(WaitFor([&] { return told == std::vector<std::string>{album}; }));
}

}  // namespace
