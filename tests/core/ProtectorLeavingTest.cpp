// What counts as a Photo Protector photo leaving it in the clear: the one check behind every
// question a copy, a move or a Save As asks before it writes outside the Photo Protector.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ui/ProtectorLeaving.h"
#include "tests/common/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

std::string MakeFileAt(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "bytes";
    return path;
}

TEST(ProtectorLeaving, OnlyWhatTheWalkWouldLockAndLiesInTheClearIsAskedAbout) {
    const std::string root = testenv::MakeTempFolder("album");
    const std::string protector = root + "/Photo Protector";
    const std::string outside = root + "/Photo Organizer/Trip";
    fs::create_directories(outside);
    const std::string photo = MakeFileAt(protector + "/Family/photo.JPG");
    const std::string video = MakeFileAt(protector + "/Films/clip.avi");
    const std::string page = MakeFileAt(protector + "/Pages/photo.x9k");
    const std::string notes = MakeFileAt(protector + "/Notes/notes.txt");
    const std::string ciphered = MakeFileAt(protector + "/Locked/photo.jpg.ejp");
    const std::string pipes = protector + "/Pipes";
    fs::create_directories(pipes);
    ASSERT_EQ(mkfifo((pipes + "/pipe.jpg").c_str(), 0600), 0);
    // A link inside leads to a photo elsewhere: no transfer follows it.
    const std::string linked = protector + "/Linked";
    fs::create_directories(linked);
    fs::create_symlink(MakeFileAt(outside + "/theirs.jpg"), linked + "/theirs.jpg");

    const struct {
        const char* what;
        std::vector<std::string> sources;
        std::string into;
        std::vector<std::string> leaving;
        bool onePhoto;
    } cases[] = {
        {"a photo", {photo}, outside, {photo}, true},
        {"a video and an album page", {video, page}, outside, {video, page}, false},
        {"a folder holding a photo", {protector + "/Family"}, outside, {protector + "/Family"}, false},
        {"the Photo Protector", {protector}, outside, {protector}, false},
        {"a folder holding the Photo Protector", {root}, "/tmp", {root}, false},
        {"a photo into a folder of the Photo Protector", {photo}, protector + "/Films", {}, false},
        {"a file its walk leaves plain", {notes, protector + "/Notes"}, outside, {}, false},
        {"ciphered photos", {ciphered, protector + "/Locked"}, outside, {}, false},
        {"a pipe named as a photo", {pipes}, outside, {}, false},
        {"a link to a photo outside", {linked}, outside, {}, false},
        {"a photo outside", {outside + "/theirs.jpg"}, root, {}, false},
        // The editor still holds a photo that a logout locked into its .ejp meanwhile.
        {"a photo gone from its place", {protector + "/Family/gone.jpg"}, outside, {protector + "/Family/gone.jpg"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlainLeaving leaving = PlainPhotosLeavingProtector(c.sources, c.into, protector);
        EXPECT_EQ(leaving.items, c.leaving);
        EXPECT_EQ(leaving.onePhoto, c.onePhoto);
    }
    EXPECT_TRUE(PlainPhotosLeavingProtector({photo}, outside, "").Empty()) << "no account, no Photo Protector";
}

}  // namespace
