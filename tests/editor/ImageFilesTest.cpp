#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>

#include "core/files/MarkedFileJournal.h"
#include "core/files/RunFolderRemoval.h"
#include "core/files/MessageSink.h"
#include "core/image/PhotoDescription.h"
#include "editor/image/FileReplace.h"
#include "platform/ReplacementFile.h"
#include "platform/UnnamedFile.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/image/ImageStdioFile.h"
#include "tests/editor/EditorTestImages.h"

using namespace edtest;

TEST(ImageFiles, AlbumPageFilesCarryTheStampAndLoadAgain) {
    auto page = MakeGradient(32, 20);
    page->SetHorizontalDpi(150);
    page->SetVerticalDpi(150);
    const std::string path = CasePath("page.x9k");
    ASSERT_TRUE(page->SaveImageFile(path, kImageAlbumPage)) << page->LastError();
    const std::string bytes = testenv::ReadFile(path);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 3), "X9K");
    EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 0xE0);

    for (int32_t type : {kImageAlbumPage, kImageUnknown}) {
        CRaster loaded(path, type);
        ASSERT_FALSE(loaded.IsEmpty()) << type << ": " << loaded.LastError();
        EXPECT_LE(MaxDifference(*page, loaded), 4);
        EXPECT_EQ(loaded.HorizontalDpi(), 150);  // the JFIF header survives the stamp
    }

    // Saved again over itself, a described page keeps stamp and description.
    ASSERT_TRUE(WritePhotoDescription(path, "Summer 1998"));
    page->WritePixel(3, 3, Bgr(0, 0, 0), false);
    ASSERT_TRUE(page->SaveImageFile(path, kImageAlbumPage));
    const std::string again = testenv::ReadFile(path);
    EXPECT_EQ(again.substr(0, 3), "X9K");
    EXPECT_EQ(again.substr(again.size() - 8), "!ZEL_DES");
    std::string text;
    ASSERT_TRUE(ReadPhotoDescription(path, text));
    EXPECT_EQ(text, "Summer 1998");
    CRaster loaded(path, kImageAlbumPage);
    EXPECT_FALSE(loaded.IsEmpty());
}

TEST(ImageFiles, SavingThroughALinkKeepsTheLink) {
    auto photo = MakeGradient(8, 8);
    const std::string real = CasePath("real-photo.bmp");
    const std::string link = CasePath("link-photo.bmp");
    ASSERT_TRUE(photo->SaveImageFile(real, kImageBmp));
    std::filesystem::remove(link);  // left by an earlier repetition in this process
    std::filesystem::create_symlink(real, link);
    photo->WritePixel(0, 0, Bgr(9, 9, 9), false);
    ASSERT_TRUE(photo->SaveImageFile(link, kImageBmp));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    CRaster loaded(real, kImageBmp);
    EXPECT_TRUE(CRaster::ColorsEqual(loaded.ReadPixel(0, 0), Bgr(9, 9, 9)));
}

TEST(ImageFiles, DetectionByContentWhenTheTypeIsWrong) {
    auto picture = MakeGradient(12, 10);
    const std::string bmp = CasePath("real.bmp");
    const std::string jpeg = CasePath("real.jpg");
    ASSERT_TRUE(picture->SaveImageFile(bmp, kImageBmp));
    ASSERT_TRUE(picture->SaveImageFile(jpeg, kImageJpeg));

    const std::string bmpNamedJpg = CasePath("lies.jpg");
    const std::string jpegNamedTif = CasePath("lies.tif");
    const std::string prefixed = CasePath("prefixed.jpg");
    ASSERT_TRUE(testenv::WriteFile(bmpNamedJpg, testenv::ReadFile(bmp)));
    ASSERT_TRUE(testenv::WriteFile(jpegNamedTif, testenv::ReadFile(jpeg)));
    ASSERT_TRUE(testenv::WriteFile(prefixed, "12345678" + testenv::ReadFile(jpeg)));

    struct Case {
        std::string path;
        int32_t type;
        int32_t loadedAs;
    };
    const Case cases[] = {
        {bmpNamedJpg, kImageJpeg, kImageBmp},
        {jpegNamedTif, kImageTiff, kImageJpeg},
        {jpeg, kImageBmp, kImageJpeg},
        {prefixed, kImageUnknown, kImageJpeg},
    };
    for (const Case& c : cases) {
        CRaster loaded(c.path, c.type);
        ASSERT_FALSE(loaded.IsEmpty()) << c.path << ": " << loaded.LastError();
        EXPECT_EQ(loaded.Type(), c.loadedAs) << c.path;
        EXPECT_LE(MaxDifference(*picture, loaded), 4) << c.path;
    }

    const std::string nothing = CasePath("nothing.jpg");
    ASSERT_TRUE(testenv::WriteFile(nothing, std::string(64, 'z')));
    CRaster typed(nothing, kImageJpeg);
    EXPECT_TRUE(typed.IsEmpty());
    EXPECT_NE(typed.LastError(), "Decode: Unknown or wrong format");  // the JPEG decoder's text
    EXPECT_FALSE(typed.LastError().empty());
    CRaster detected(nothing, kImageUnknown);
    EXPECT_EQ(detected.LastError(), "Decode: Unknown or wrong format");
    CRaster missing;
    missing.SetLastError("before");
    EXPECT_FALSE(missing.LoadFile(CasePath("absent.jpg"), kImageJpeg));
    EXPECT_EQ(missing.LastError(), "before");
    EXPECT_FALSE(missing.LoadFile("", kImageJpeg));
}

TEST(ImageFiles, SavingKeepsTheTargetsOwnDescription) {
    auto photo = MakeGradient(16, 16);
    const std::string path = CasePath("described.jpg");
    ASSERT_TRUE(photo->SaveImageFile(path, kImageJpeg));
    ASSERT_TRUE(WritePhotoDescription(path, "Grandmother's garden"));

    auto edited = MakeGradient(16, 16);
    edited->WritePixel(0, 0, Bgr(0, 0, 0), false);
    ASSERT_TRUE(edited->SaveImageFile(path, kImageJpeg));
    std::string text;
    ASSERT_TRUE(ReadPhotoDescription(path, text));
    EXPECT_EQ(text, "Grandmother's garden");
    CRaster reloaded(path, kImageUnknown);
    EXPECT_FALSE(reloaded.IsEmpty());

    const std::string other = CasePath("renamed.jpg");
    ASSERT_TRUE(edited->SaveImageFile(other, kImageJpeg));
    EXPECT_FALSE(ReadPhotoDescription(other, text));
}

TEST(ImageFiles, AFailedSaveLeavesTheOldFileAndDescriptionWhole) {
    RegisterImagerStrings();
    auto photo = MakeGradient(16, 16);
    const std::string path = CasePath("kept.jpg");
    ASSERT_TRUE(photo->SaveImageFile(path, kImageJpeg));
    ASSERT_TRUE(WritePhotoDescription(path, "kept"));
    const std::string before = testenv::ReadFile(path);

    auto indexed = MakeIndexed(8, 8, 4);
    CCollectingSink notices;
    EXPECT_FALSE(indexed->SaveImageFile(path, kImageJpeg, &notices));
    EXPECT_FALSE(indexed->SaveImageFile(path, kImageAlbumPage, &notices));
    // The codec's own reason, not a false "access denied".
    ASSERT_EQ(notices.Messages().size(), 2u);
    EXPECT_EQ(notices.Messages()[0],
              path + " could not be saved.\n\nJPEG can save only RGB or GreyScale images");
    EXPECT_EQ(testenv::ReadFile(path), before);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".kept.jpg."), std::string::npos)
            << "temporary file left behind: " << entry.path();
    }
}

// Whether to replace a read-only file is the document's question to the user; once asked, the
// file is replaced and stays read-only.
TEST(ImageFiles, ReadOnlyTargetsAreReplacedKeepingTheirModeAndUnwritablePlacesReported) {
    RegisterImagerStrings();
    auto photo = MakeGradient(8, 8);
    const std::string path = CasePath("readonly.bmp");
    ASSERT_TRUE(photo->SaveImageFile(path, kImageBmp));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    photo->WritePixel(1, 1, Bgr(1, 2, 3), false);
    ASSERT_TRUE(photo->SaveImageFile(path, kImageBmp));
    CRaster loaded(path, kImageBmp);
    EXPECT_TRUE(CRaster::ColorsEqual(loaded.ReadPixel(1, 1), Bgr(1, 2, 3)));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);

    // A folder that is not there cannot take the file.
    CCollectingSink notices;
    const std::string target = testenv::MakeTempFolder("gone") + "/missing/photo.bmp";
    EXPECT_FALSE(photo->SaveImageFile(target, kImageBmp, &notices));
    ASSERT_EQ(notices.Messages().size(), 1u);
    EXPECT_EQ(notices.Messages()[0],
              "Access to " + target + " was denied.\n\nNo such file or directory");
}

TEST(ImageFiles, StdioFileWithoutStreamAndOverCallersStream) {
    CImageStdioFile none(nullptr);
    char buffer[4];
    EXPECT_EQ(none.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(none.Write(buffer, 1, 4), 0u);
    EXPECT_FALSE(none.Seek(0, CImageFile::kStart));
    EXPECT_EQ(none.Tell(), 0);
    EXPECT_EQ(none.Size(), -1);
    EXPECT_FALSE(none.Flush());
    EXPECT_TRUE(none.Eof());
    EXPECT_EQ(none.Error(), -1);
    EXPECT_FALSE(none.PutC('a'));
    EXPECT_EQ(none.GetC(), -1);
    EXPECT_TRUE(none.Close());

    const std::string path = CasePath("stream.bin");
    ASSERT_TRUE(testenv::WriteFile(path, "abc"));
    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    {
        CImageStdioFile file(stream);
        EXPECT_EQ(file.GetC(), 'a');
        EXPECT_EQ(file.Size(), 3);
        EXPECT_EQ(file.Tell(), 1);  // Size puts the position back
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(std::fgetc(stream), 'b');  // still open: the caller's stream
    std::fclose(stream);
}

// A content writer that gives up leaves the old file as it was: the half-written copy never takes
// the name.
TEST(ImageFiles, AReplacementWhoseWritingFailsIsNeverCommitted) {
    const std::string path = CasePath("whole.bmp");
    ASSERT_TRUE(testenv::WriteFile(path, "the photo as it was"));
    const auto partly = [](FILE* stream) {
        std::fputs("half of the new", stream);
        return false;
    };
    const auto whole = [](FILE* stream) { return std::fputs("the new photo", stream) >= 0; };
    EXPECT_EQ(ReplaceFile(path, partly), ReplaceResult::kWriteFailed);
    EXPECT_EQ(testenv::ReadFile(path), "the photo as it was");
    EXPECT_EQ(ReplaceFile(path, whole), ReplaceResult::kDone);
    EXPECT_EQ(testenv::ReadFile(path), "the new photo");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".whole.bmp."), std::string::npos);
}

namespace {

enum class Journal { None, Kept };

// Where the file system makes files without a name, and where it makes none (some FUSE and
// older overlay mounts), as a test's stand-in refuses them.
struct UnnamedFiles {
    explicit UnnamedFiles(bool refused) { platform::RefuseUnnamedFiles(refused); }
    ~UnnamedFiles() { platform::RefuseUnnamedFiles(false); }
};

// The names in the folder that begin with a dot.
std::set<std::string> HiddenNames(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("."))
            names.insert(entry.path().filename().string());
    return names;
}

// A child process saves over `path` and is killed once half of the new photo is written; answers
// the hidden names the folder had meanwhile.
std::set<std::string> KillSaveHalfWay(const std::string& path, Journal journal) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        if (journal == Journal::Kept)
            KeepMarkedFileJournal();  // as the editor does at its start
        ReplaceFile(path, [&](FILE* stream) {
            std::fputs("half of the new photo", stream);
            std::fflush(stream);
            (void)!write(ready[1], "x", 1);
            for (;;) pause();
            return true;
        });
        _exit(1);
    }
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    const std::set<std::string> during = HiddenNames(std::filesystem::path(path).parent_path().string());
    kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return during;
}

}  // namespace

// A save writes its new content without a name, with the photo's mode from its first byte: no
// plain copy of the photo stands beside it while it is written, and a kill leaves none. Where the
// file system makes no such files, the content is under the program's mark, never a hidden name
// of its own, which would stay plain beside a Protector photo as if it were the user's.
TEST(ImageFiles, ASaveKilledHalfWayLeavesNothingButAMarkedNameWhereUnnamedFilesAreRefused) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "unnamed files refused" : "unnamed files");
        const UnnamedFiles unnamed(refused);
        const std::string folder = testenv::MakeTempFolder("killed");
        const std::string path = folder + "/killed.jpg";
        ASSERT_TRUE(testenv::WriteFile(path, "the photo as it was"));
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        mode_t modeWhileWritten = 0;
        ReplaceFile(path, [&](FILE* stream) {
            struct stat status {};
            fstat(fileno(stream), &status);
            modeWhileWritten = status.st_mode & 07777;
            return false;
        });
        EXPECT_EQ(modeWhileWritten, 0640u);

        const std::set<std::string> during = KillSaveHalfWay(path, Journal::None);
        EXPECT_EQ(testenv::ReadFile(path), "the photo as it was");
        EXPECT_EQ(during.size(), refused ? 1u : 0u);
        for (const std::string& name : during) EXPECT_TRUE(platform::HasReplacementMark(name)) << name;
        std::vector<std::string> unmarked;
        for (const std::string& name : HiddenNames(folder))
            if (!platform::HasReplacementMark(name))
                unmarked.push_back(name);
        EXPECT_EQ(unmarked, std::vector<std::string>{});
    }
}

// The editor saves anywhere, in folders no start walks: where a save's content has a marked name,
// a save killed half-way is in the editor's journal, so the editor's next start removes its marked
// file, and only that one, not the user's files whose names look like it.
TEST(ImageFiles, TheNextStartRemovesTheMarkedFileOfASaveKilledAnywhere) {
    const UnnamedFiles unnamed(true);
    const std::string folder = testenv::MakeTempFolder("anywhere");
    const std::string path = folder + "/anywhere.jpg";
    ASSERT_TRUE(testenv::WriteFile(path, "the photo as it was"));
    for (const char* name : {".mnemora-save-Us3r01", ".mnemora-save-keep", "anywhere.jpg.mnemora-save-AbCdEf"})
        ASSERT_TRUE(testenv::WriteFile(folder + "/" + name, "the user's"));
    std::set<std::string> usersNames;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        usersNames.insert(entry.path().filename().string());
    EXPECT_EQ(KillSaveHalfWay(path, Journal::Kept).size(), 3u) << "the user's two and the save's";

    // At least this save's run; a killed child of another case in this process may have left one too.
    EXPECT_GE(RemoveLeftJournals(), 1);

    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, usersNames);
    EXPECT_EQ(testenv::ReadFile(path), "the photo as it was");
}

// A save whose journal note cannot reach the disk stops with the system's cause before any
// marked name appears: the photo stays as it was, and nothing is left beside it.
TEST(ImageFiles, ASaveWhoseJournalNoteFailsStopsWithItsCause) {
    KeepMarkedFileJournal();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "unnamed files refused" : "unnamed files");
        const UnnamedFiles unnamed(refused);
        const std::string folder = testenv::MakeTempFolder("journal-full");
        const std::string path = folder + "/photo.jpg";
        ASSERT_TRUE(testenv::WriteFile(path, "the photo as it was"));
        SetJournalDiskCalls({.write = [](int, const void*, size_t) -> ssize_t {
                                 errno = ENOSPC;
                                 return -1;
                             },
                             .flush = {}});
        int error = 0;
        EXPECT_NE(ReplaceFile(path, [](FILE* stream) { return std::fputs("the new photo", stream) >= 0; }, &error),
                  ReplaceResult::kDone);
        SetJournalDiskCalls({});
        EXPECT_EQ(error, ENOSPC);
        EXPECT_EQ(testenv::ReadFile(path), "the photo as it was");
        EXPECT_EQ(HiddenNames(folder), std::set<std::string>{});
    }
}
