// Every program that writes a photo the user has keeps what the user said about it and did not
// change: its extended attributes (a file manager's tags and comments), its mode, and its times
// where its bytes stay the same. The editor's Save and Save As, the Photo Protector's walk, the
// organizer's Rotate, copy and move all carry them through one shared piece of code.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/account/AccountRecord.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerStrings.h"
#include "organizer/PhotoRotation.h"
#include "platform/Registry.h"
#include "platform/ShellFileOperation.h"
#include "protector/ProtectorWalk.h"
#include "tests/common/OtherFileSystemFolder.h"
#include "tests/common/TestEnvironment.h"
#include "tests/editor/DocFixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using doctest::SavePicture;
using doctest::Solid;

constexpr char kComment[] = "user.xdg.comment";
constexpr char kSaid[] = "grandmother's garden, 1998";

std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t got = getxattr(path.c_str(), name, value, sizeof value);
    return got < 0 ? std::string() : std::string(value, size_t(got));
}

// A photo as the user keeps it: a comment, a mode of its own and an old modification time.
std::string KeptPhoto(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(SavePicture(Solid(12, 8, Qt::darkGreen), path, kImageJpeg));
    EXPECT_EQ(setxattr(path.c_str(), kComment, kSaid, sizeof kSaid - 1, 0), 0) << std::strerror(errno);
    EXPECT_EQ(chmod(path.c_str(), 0640), 0);
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
}

bool SavedInTheEditor(const std::string& opened, const std::string& target) {
    CQivImagerDoc doc;
    doctest::RecordingViews views;
    views.answerYes = true;  // replace the file Save As names
    doc.SetViews(&views);
    if (!doc.OnOpenDocument(opened))
        return false;
    doc.m_workingImage->Negate();
    doc.SetModifiedFlag();
    if (opened == target)
        return doc.DoSave(&target);
    views.saveAsAnswer = target;
    doc.OnFileSaveAs();
    return !doc.IsModified() && doc.GetPathName() == target;
}

class PhotoKeepings : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterImagerStrings();
        fs::create_directories(folder);
        const std::string probe = folder + "/probe";
        ASSERT_TRUE(testenv::WriteFile(probe, "x"));
        if (setxattr(probe.c_str(), kComment, "x", 1, 0) != 0)
            GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
        account.m_OptionBlock.userName = "photographer";
        account.m_szPassword = "a long secret";
    }
    // Named as the walk's folder is; the editor's photos lie there too.
    std::string folder = testenv::MakeTempFolder("keepings") + "/Photo Protector";
    platform::Registry registry{testenv::MakeTempFolder("registry") + "/registry.db"};
    AccountRecord account{registry};
};

TEST_F(PhotoKeepings, EveryWriterOfAPhotoKeepsWhatTheUserDidNotChange) {
    testenv::OtherFileSystemFolder card(folder);
    const struct Writer {
        const char* name;
        // Writes the photo at `photo` somehow; answers where the written photo lies.
        std::function<std::string(const std::string& photo)> write;
        bool sameBytes;  // the photo's bytes stay: its modification time stays too
    } writers[] = {
        {"the editor's Save", [](const std::string& photo) {
             EXPECT_TRUE(SavedInTheEditor(photo, photo));
             return photo;
         }, false},
        {"the editor's Save As over an existing file", [&](const std::string& photo) {
             const std::string other = KeptPhoto(folder, "other.jpg");
             EXPECT_EQ(removexattr(photo.c_str(), kComment), 0);  // the file replaced is the one kept
             EXPECT_TRUE(SavedInTheEditor(photo, other));
             return other;
         }, false},
        {"the editor's Save of a Protector photo, then locked and unlocked", [&](const std::string& photo) {
             EXPECT_TRUE(SavedInTheEditor(photo, photo));
             EXPECT_TRUE(ProtectFolderTree(account, folder, true, nullptr));
             EXPECT_FALSE(fs::exists(photo));
             EXPECT_TRUE(ProtectFolderTree(account, folder, false, nullptr));
             return photo;
         }, false},
        {"Rotate", [](const std::string& photo) {
             EXPECT_TRUE(RotatePhotoKeepingDescription(photo, nullptr));
             return photo;
         }, false},
        {"the Photo Protector's walk", [&](const std::string& photo) {
             EXPECT_TRUE(ProtectFolderTree(account, folder, true, nullptr));
             EXPECT_FALSE(fs::exists(photo));
             EXPECT_TRUE(ProtectFolderTree(account, folder, false, nullptr));
             return photo;
         }, true},
        {"the organizer's copy", [&](const std::string& photo) {
             const std::string to = testenv::MakeTempFolder("copied");
             FileOpRequest request;
             request.function = FO_COPY;
             request.sources = {photo};
             request.targets = {to};
             request.flags = FOF_SILENT | FOF_NOCONFIRMATION;
             request.skipLinks = true;
             EXPECT_EQ(RunFileOperation(request).code, kFileOpOk);
             return to + "/photo.jpg";
         }, true},
        {"the organizer's move to another file system", [&](const std::string& photo) {
             FileOpRequest request;
             request.function = FO_MOVE;
             request.sources = {photo};
             request.targets = {card.Path().empty() ? testenv::MakeTempFolder("moved") : card.Path()};
             request.flags = FOF_SILENT | FOF_NOCONFIRMATION;
             request.skipLinks = true;
             EXPECT_EQ(RunFileOperation(request).code, kFileOpOk);
             EXPECT_FALSE(fs::exists(photo));
             return request.targets[0] + "/photo.jpg";
         }, true},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        const std::string photo = KeptPhoto(folder, "photo.jpg");
        const std::string bytes = testenv::ReadFile(photo);
        const std::string written = writer.write(photo);
        struct stat status {};
        ASSERT_EQ(stat(written.c_str(), &status), 0);
        EXPECT_EQ(Attribute(written, kComment), kSaid);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        EXPECT_EQ(testenv::ReadFile(written) == bytes, writer.sameBytes);
        if (writer.sameBytes) {
            EXPECT_EQ(status.st_mtim.tv_sec, 1000000000);
        }
    }
}

}  // namespace
