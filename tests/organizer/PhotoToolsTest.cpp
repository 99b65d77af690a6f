/*
 * Exercises the organizer's photo tools on real files in temporary folders: rotation, the
 * description and page writers, transfers and deletes, the description and EXIF dialogs, and photo
 * search. Photos are made with MakePhoto or built byte by byte from the JPEG and EXIF fixtures.
 * Each test checks the result on disk and the message boxes, which Boxes collects instead of
 * showing. Where a test overrides a global hook (asker, marked-name log, language, file-size
 * limit), it undoes the override inside the test, often by ending a scope before the checks that
 * need the normal state.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/files/MessageSink.h"
#include "core/image/ExifReader.h"
#include "core/image/JpegFile.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/LongJob.h"
#include "core/ui/ProcessingDialog.h"
#include "core/ui/ShellFileOperation.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/EditDescriptionDlg.h"
#include "platform/MarkedNameLog.h"
#include "organizer/ExifDlg.h"
#include "organizer/FileItem.h"
#include "organizer/FileTransfer.h"
#include "organizer/FolderContents.h"
#include "core/image/PageFileCompanions.h"
#include "organizer/PhotoRotation.h"
#include "organizer/PhotoSearch.h"
#include "organizer/SearchDlg.h"
#include "organizer/SearchJob.h"
#include "organizer/SearchRun.h"
#include "platform/Strings.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/core/ExifFixtures.h"
#include "tests/core/JpegFixtures.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;

using orgfixture::Boxes;

using testenv::FileSizeLimit;

// The names are sorted because directory_iterator gives no fixed order, which lets the tests
// compare whole folder listings.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Builds a 32×16 JPEG whose EXIF segment holds a single ASCII tag with the camera text that the
// rotation test later reads back as the make.
std::string CameraPhoto(const std::string& folder) {
    exiffixture::Builder exif(false);
    jpegfixture::Options options;
    options.width = 32;
    options.height = 16;
    options.segments = {{0xE1, exif.Build({exif.Ascii(0x10F, "Mnemora Cam")}, {})}};
    const std::string path = folder + "/camera.jpg";
    testenv::WriteFile(path, jpegfixture::MakeJpeg(options));
    return path;
}

// A 160x120 photo without EXIF, "photo.jpg".
std::string PlainPhoto(const std::string& folder) {
    jpegfixture::Options options;
    options.width = 160;
    options.height = 120;
    const std::string path = folder + "/photo.jpg";
    testenv::WriteFile(path, jpegfixture::MakeJpeg(options));
    return path;
}

// A 32×16 camera photo with a description and mode 0604 is turned. The result must be 16×32, must
// keep its mode, EXIF make and description, must leave no extra file in the folder, and must show
// no box.
TEST(PhotoRotation, TurnsThePhotoAndKeepsItsExifAndDescription) {
    const std::string folder = testenv::MakeTempFolder("rotate");
    const std::string photo = CameraPhoto(folder);
    ASSERT_TRUE(WritePhotoDescription(photo, "Grandma's birthday"));
    ASSERT_EQ(chmod(photo.c_str(), 0604), 0);
    // The turned photo is jpegtran's turn of the picture with the description after it, byte for
    // byte (jpegtran reads the picture up to its end and leaves the description out).
    std::string expected;
    // The byte-for-byte comparison is made only where a jpegtran program is installed; without
    // one, `expected` stays empty and only the other checks run.
    if (!QStandardPaths::findExecutable("jpegtran").isEmpty()) {
        QProcess jpegtran;
        jpegtran.start("jpegtran", {"-copy", "all", "-rotate", "90", QString::fromStdString(photo)});
        ASSERT_TRUE(jpegtran.waitForFinished(testenv::kEventLimitMs));
        expected = jpegtran.readAllStandardOutput().toStdString() + PhotoDescriptionTrailer("Grandma's birthday");
    }
    Boxes boxes;
    ASSERT_TRUE(RotatePhotoKeepingDescription(photo, nullptr));
    if (!expected.empty())
        EXPECT_TRUE(testenv::ReadFile(photo) == expected);
    struct stat turned {};
    ASSERT_EQ(stat(photo.c_str(), &turned), 0);
    // The turn replaces the file, so the mode is checked to show that the new file was given the
    // old one's permission bits.
    EXPECT_EQ(turned.st_mode & 07777, 0604u);
    UINT width = 0, height = 0;
    CSilentSink sink;
    ASSERT_TRUE(ReadJpegSize(photo, width, height, sink));
    EXPECT_EQ(width, 16u);
    EXPECT_EQ(height, 32u);
    std::string description;
    EXPECT_TRUE(ReadPhotoDescription(photo, description));
    EXPECT_EQ(description, "Grandma's birthday");
    ExifSummary summary;
    bool opened = false;
    ASSERT_TRUE(ReadExifSummary(photo, summary, opened));
    EXPECT_STREQ(summary.make, "Mnemora Cam");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"camera.jpg"});
    EXPECT_TRUE(boxes.texts.empty());
}

// The tags, ratings and comments a file manager keeps in a photo's extended attributes stay with
// the turned photo: the turn changed the picture, not what the user said about it.
TEST(PhotoRotation, TheTurnedPhotoKeepsItsExtendedAttributes) {
    const std::string folder = testenv::MakeTempFolder("rotate");
    const std::string photo = PlainPhoto(folder);
    const std::string tags = "Lake,Summer";
    // If the file system refuses extended attributes, the test is skipped rather than failed.
    if (setxattr(photo.c_str(), "user.xdg.tags", tags.data(), tags.size(), 0) != 0)
        GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
    ASSERT_TRUE(RotatePhotoKeepingDescription(photo, nullptr));
    // A 64-byte buffer is enough for the 11 bytes of "Lake,Summer"; getxattr returns the real
    // length, and the buffer is then cut to that length.
    std::string kept(64, '\0');
    const ssize_t got = getxattr(photo.c_str(), "user.xdg.tags", kept.data(), kept.size());
    ASSERT_GE(got, 0) << "the tags went with the old photo";
    kept.resize(static_cast<size_t>(got));
    EXPECT_EQ(kept, tags);
}

// A 50-byte file of 'x' bytes is no JPEG, and a named pipe is no regular file. Both turns must
// fail, each with one box, and must leave the good photo and the folder unchanged.
TEST(PhotoRotation, AFailureLeavesThePhotoWholeAndSaysSo) {
    const std::string folder = testenv::MakeTempFolder("rotate");
    const std::string photo = PlainPhoto(folder);
    const std::string broken = MakeFile(folder, "broken.jpg", 50);
    const std::string before = testenv::ReadFile(photo);
    // The real photo is at least 1000 bytes, so an unchanged read is a meaningful check of the
    // bytes rather than of an empty file.
    ASSERT_GT(before.size(), 1000u);
    Boxes boxes;
    EXPECT_FALSE(RotatePhotoKeepingDescription(broken, nullptr));
    // Only a regular file is turned: a pipe named like a photo would block the program.
    ASSERT_EQ(mkfifo((folder + "/pipe.jpg").c_str(), 0600), 0);
    EXPECT_FALSE(RotatePhotoKeepingDescription(folder + "/pipe.jpg", nullptr));
    EXPECT_EQ(testenv::ReadFile(photo), before);
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"broken.jpg", "photo.jpg", "pipe.jpg"}));
    // Two boxes are expected: one for the broken file and one for the pipe.
    EXPECT_EQ(boxes.texts.size(), 2u);
}

namespace {
// The program's journal as a turn sees it: each marked name noted, whether it stood already
// when noted, and what went.
struct TurnNameLog : platform::IMarkedNameLog {
    // Installing the log in the constructor and clearing it in the destructor limits the journal
    // hook to the object's scope.
    TurnNameLog() { platform::SetMarkedNameLog(this); }
    ~TurnNameLog() override { platform::SetMarkedNameLog(nullptr); }
    int Noting(const std::string& path) override {
        noted.push_back(path);
        std::error_code error;
        // symlink_status does not follow links, so any entry at that name, even a dangling link,
        // counts as standing; the flag is OR'd so that one early hit is kept across calls.
        stoodWhenNoted = stoodWhenNoted || fs::exists(fs::symlink_status(path, error));
        return 0;
    }
    void Gone(const std::string& path) override { gone.push_back(path); }
    int NotingKey(uint64_t) override { return 0; }
    void KeyGone(uint64_t) override {}
    std::vector<std::string> noted, gone;
    bool stoodWhenNoted = false;
};
}  // namespace

// The instant a turned photo has a name of its own before it takes the photo's, that name
// carries the turn's mark and is in the journal before it appears: the next start knows it.
TEST(PhotoRotation, TheTurnsOwnNameIsMarkedAndJournalledBeforeItAppears) {
    const std::string folder = testenv::MakeTempFolder("rotate");
    const std::string photo = PlainPhoto(folder);
    TurnNameLog log;
    // Exactly one name is expected to be noted: the turned photo's temporary name, in the same
    // folder as the photo and starting with the turn's hidden prefix.
    ASSERT_TRUE(RotatePhotoKeepingDescription(photo, nullptr));
    ASSERT_EQ(log.noted.size(), 1u);
    const fs::path named(log.noted[0]);
    EXPECT_EQ(named.parent_path(), fs::path(folder));
    EXPECT_TRUE(named.filename().string().starts_with(platform::kTurnHiddenPrefix)) << named;
    // The name must not exist yet when it is noted; the journal entry comes first and the file
    // second.
    EXPECT_FALSE(log.stoodWhenNoted);
    // Every noted name must also be reported gone, in the same order, once the temporary file has
    // taken the photo's name.
    EXPECT_EQ(log.gone, log.noted);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"photo.jpg"});
}

// A turn the system refuses (here the file-size limit: EFBIG) names the system's reason in the
// language file's words, and the photo stays whole.
TEST(PhotoRotation, ARefusedTurnNamesTheSystemsReasonInTheLanguage) {
    const std::string folder = testenv::MakeTempFolder("rotate");
    const std::string photo = PlainPhoto(folder);
    const std::string before = testenv::ReadFile(photo);
    const std::string language = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    // The language file gives German text to one string id, and the expectations below require
    // that text to appear in the box.
    ASSERT_TRUE(testenv::WriteFile(language, "language\tde\n62664\tDatei zu gro\u00DF\n") &&
                platform::StringTable::LoadLanguageFile(language));
    Boxes boxes;
    {
        // Capping the file size at half the photo's size makes writing the turned copy fail
        // partway through; the inner scope lifts the limit before the file is read back.
        FileSizeLimit full(before.size() / 2);
        EXPECT_FALSE(RotatePhotoKeepingDescription(photo, nullptr));
    }
    platform::StringTable::DropLanguage();
    EXPECT_EQ(testenv::ReadFile(photo), before);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("Datei zu gro\u00DF"), std::string::npos) << boxes.texts[0];
    // The box must show the language file's text, not the system's own strerror text for EFBIG.
    EXPECT_EQ(boxes.texts[0].find(std::strerror(EFBIG)), std::string::npos) << boxes.texts[0];
}

// Every writer of the user's files over a plain photo, a link to a file outside the album and a
// link to a read-only file: the file a link leads to is never written, and no mode changes.
TEST(PhotoWriters, NoWriterFollowsALinkOrChangesAMode) {
    // Each writer pairs an action on a subject path with a check that the action took effect when
    // the subject was a plain photo inside the album.
    struct Writer {
        const char* name;
        std::function<void(const std::string& album, const std::string& subject)> write;
        // What the writer does to a plain photo of the album.
        std::function<bool(const std::string& subject)> wrotePlain;
    };
    const std::string pageSource = testenv::MakeTempFolder("source");
    // The rotation check expects the 8×6 test photo to read back as 6×8. The listing writer only
    // loads the folder, so its plain check always passes.
    const Writer writers[] = {
        {"description", [](const std::string&, const std::string& subject) { WritePhotoDescription(subject, "Sunset"); },
         [](const std::string& subject) {
             std::string text;
             return ReadPhotoDescription(subject, text) && text == "Sunset";
         }},
        {"rotation", [](const std::string&, const std::string& subject) { RotatePhotoKeepingDescription(subject, nullptr); },
         [](const std::string& subject) {
             UINT width = 0, height = 0;
             CSilentSink sink;
             return ReadJpegSize(subject, width, height, sink) && width == 6 && height == 8;
         }},
        {"listing", [](const std::string& album, const std::string&) {
             CFolderContents contents;
             contents.Load(album, kCategoryOrganizerPhotos);
         },
         [](const std::string&) { return true; }},
        {"page copy", [&](const std::string& album, const std::string&) {
             // A page of the same name arrives beside a copied photo: the subject holds that name.
             MakePhoto(pageSource, "p.jpg");
             // The page source holds p.jpg and a page p.x9k whose content is the 11-byte text
             // "copied page"; copying p.jpg into the album should bring the page along as the
             // album's p.x9k.
             testenv::WriteFile(pageSource + "/p.x9k", "copied page");
             fs::copy_file(pageSource + "/p.jpg", album + "/p.jpg", fs::copy_options::overwrite_existing);
             // The plain check passes only while the subject still holds more than 100 bytes, that
             // is, the photo bytes and not the 11-byte copied page text.
             CopyCompanionPages({album + "/p.jpg"}, {pageSource + "/p.jpg"});
         },
         [](const std::string& subject) { return testenv::ReadFile(subject).size() > 100; }},
    };
    // Plain puts the photo in the album; Link makes the subject a symlink to a photo outside the
    // album; ReadOnlyLinkTarget does the same with the outside file set to 0444.
    enum class Kind { Plain, Link, ReadOnlyLinkTarget };
    for (const Writer& writer : writers) {
        for (Kind kind : {Kind::Plain, Kind::Link, Kind::ReadOnlyLinkTarget}) {
            const std::string album = testenv::MakeTempFolder("album");
            const std::string outside = testenv::MakeTempFolder("outside");
            // Only the page copy writes a file named p.x9k, so its subject carries that name;
            // every other writer works on p.jpg.
            const std::string name = std::string(writer.name) == "page copy" ? "p.x9k" : "p.jpg";
            const std::string subject = album + "/" + name;
            const std::string target = MakePhoto(kind == Kind::Plain ? album : outside, "p.jpg", 8, 6);
            if (kind != Kind::Plain) {
                // The outside photo is renamed to the subject's name, so the link points at a file
                // of the same name.
                if (name != "p.jpg") fs::rename(target, outside + "/" + name);
                fs::create_symlink(outside + "/" + name, subject);
            } else if (name != "p.jpg") {
                // In the plain page-copy case, the album's photo becomes the existing p.x9k that
                // the copy meets.
                fs::rename(target, subject);
            }
            if (kind == Kind::ReadOnlyLinkTarget) chmod((outside + "/" + name).c_str(), 0444);
            // Content and mode of the outside file are taken only for the link kinds; the plain
            // case checks the subject itself and continues.
            const std::string outsideBefore = kind == Kind::Plain ? "" : testenv::ReadFile(outside + "/" + name);
            struct stat status {};
            stat((outside + "/" + name).c_str(), &status);
            const mode_t modeBefore = status.st_mode & 0777;
            Boxes boxes;
            writer.write(album, subject);
            // The trace is added after the write, so a failing expectation names the writer and
            // the case as 0, 1 or 2 in the order of Kind.
            SCOPED_TRACE(std::string(writer.name) + " over case " + std::to_string(int(kind)));
            if (kind == Kind::Plain) {
                EXPECT_TRUE(writer.wrotePlain(subject));
                continue;
            }
            ASSERT_EQ(lstat(subject.c_str(), &status), 0);
            // lstat looks at the subject itself, so a writer that replaced the link with a regular
            // file is caught here.
            EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link itself was replaced";
            ASSERT_EQ(stat((outside + "/" + name).c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, modeBefore);
            EXPECT_EQ(testenv::ReadFile(outside + "/" + name), outsideBefore);
        }
    }
}

// The boolean picks copy or move: the box for false says "could not be moved" and for true "could
// not be copied". Each failure shows exactly one box, while a refusal by the user shows none.
TEST(FileTransfer, WhatDoesNotArriveIsToldAndAUsersNoIsNot) {
    const std::string source = testenv::MakeTempFolder("from");
    const std::string target = testenv::MakeTempFolder("to");
    const std::string photo = MakePhoto(source, "a.jpg");
    Boxes boxes;
    // A target that is no folder: nothing can arrive.
    const std::string notAFolder = MakeFile(target, "plain file");
    TransferOutcome outcome = TransferIntoFolder(nullptr, {photo}, notAFolder, false);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{photo});
    EXPECT_TRUE(fs::exists(photo));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("could not be moved"), std::string::npos);
    boxes.texts.clear();
    {
        // A disk that fills during a copy.
        const std::string large = MakeFile(source, "large.jpg", 5000);
        FileSizeLimit full(1000);
        // A 1000-byte size limit stops the copy of the 5000-byte file, and no partial file may
        // remain at the target.
        outcome = TransferIntoFolder(nullptr, {large}, target, true);
    }
    EXPECT_EQ(outcome.failed.size(), 1u);
    EXPECT_FALSE(fs::exists(target + "/large.jpg"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("could not be copied"), std::string::npos);

    // A name too long for the album is refused, never cut.
    boxes.texts.clear();
    // The folder's path is kMaxItemPath − 3 characters long: the target, a slash and kMaxItemPath
    // − target.size() − 4 'd's. Adding "/a.jpg" therefore goes 3 characters over the limit.
    const std::string deep = target + "/" + std::string(kMaxItemPath - target.size() - 4, 'd');
    fs::create_directory(deep);
    outcome = TransferIntoFolder(nullptr, {photo}, deep, true);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{photo});
    EXPECT_EQ(Entries(deep).size(), 0u);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("too long"), std::string::npos);

    // The user declines to replace an existing file: silent.
    boxes.texts.clear();
    MakeFile(target, "a.jpg");
    // Answering No to the replace question must count as a cancel by the user: nothing failed and
    // no box is shown.
    CShellFileOperation::SetAskerOverride(
        [](const platform::FileOpQuestion&) { return platform::FileOpAnswer::No; });
    outcome = TransferIntoFolder(nullptr, {photo}, target, true);
    CShellFileOperation::SetAskerOverride(nullptr);
    EXPECT_TRUE(outcome.userCancelled);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_TRUE(boxes.texts.empty());

    // A copy into the folder the photo lives in arrives under a new name.
    outcome = TransferIntoFolder(nullptr, {photo}, source, true);
    // Copying into the photo's own folder must produce one target under a different name, which
    // then exists on disk.
    ASSERT_EQ(outcome.targets.size(), 1u);
    EXPECT_NE(outcome.targets[0], photo);
    EXPECT_TRUE(fs::exists(outcome.targets[0]));
}

// The first delete is answered No and must return nothing, leaving the photo; the second is
// answered Yes and must return the photo as deleted.
TEST(FileTransfer, PermanentDeleteAsksAndNeverUsesTheTrash) {
    const fs::path trash = orgfixture::EmptiedTrash();
    const std::string folder = testenv::MakeTempFolder("Photo Protector");
    const std::string photo = MakePhoto(folder, "private.jpg");
    std::vector<platform::FileOpQuestion> asked;
    platform::FileOpAnswer answer = platform::FileOpAnswer::No;
    CShellFileOperation::SetAskerOverride([&](const platform::FileOpQuestion& question) {
        asked.push_back(question);
        return answer;
    });
    EXPECT_TRUE(DeleteAlbumItems(nullptr, {photo}, true).empty());
    EXPECT_TRUE(fs::exists(photo));
    answer = platform::FileOpAnswer::Yes;
    EXPECT_EQ(DeleteAlbumItems(nullptr, {photo}, true), std::vector<std::string>{photo});
    CShellFileOperation::SetAskerOverride(nullptr);
    ASSERT_EQ(asked.size(), 2u);
    // The question must say that the item is not going to the Trash, and the Trash must stay
    // absent or empty.
    EXPECT_FALSE(asked[0].toTrash);
    EXPECT_FALSE(fs::exists(photo));
    EXPECT_FALSE(fs::exists(trash) && !fs::is_empty(trash));
}

// a.jpg is the only photo beside a.x9k, so its page goes to the Trash with it. b.jpeg remains
// beside b.x9k, so b.x9k is kept.
TEST(FileTransfer, ADeletedPhotoTakesItsPageIntoTheTrash) {
    const fs::path trash = orgfixture::EmptiedTrash();
    const std::string folder = testenv::MakeTempFolder("album");
    const std::string photo = MakePhoto(folder, "a.jpg");
    MakeFile(folder, "a.x9k", 7);
    const std::string shared = MakePhoto(folder, "b.jpg");
    MakePhoto(folder, "b.jpeg");
    MakeFile(folder, "b.x9k", 9);
    {
        orgfixture::YesToFileQuestions yes;
        // The two returned items are the two photos that were passed; the page that goes with
        // a.jpg is not counted.
        EXPECT_EQ(DeleteAlbumItems(nullptr, {photo, shared}, false).size(), 2u);
    }
    EXPECT_TRUE(fs::exists(trash / "a.jpg"));
    EXPECT_TRUE(fs::exists(trash / "a.x9k"));
    EXPECT_FALSE(fs::exists(folder + "/a.x9k"));
    // b.jpeg still shows b.x9k: it stays.
    EXPECT_TRUE(fs::exists(folder + "/b.x9k"));
    EXPECT_FALSE(fs::exists(trash / "b.x9k"));
}

TEST(EditDescription, TheFieldHoldsWhatTheTrailerStores) {
    // Each case is a text and the number of its characters that fit in 1024 UTF-8 bytes. For
    // example, 600 é at 2 bytes each would need 1200 bytes, so 512 fit. One 'a' plus 341 € at 3
    // bytes each is 1 + 1023 = 1024 bytes, so 342 characters.
    const struct {
        QString text;
        int fitted;
    } cases[] = {
        {QString(1024, 'a'), 1024},
        {QString(1025, 'a'), 1024},
        {QString(600, QChar(0x00E9)), 512},         // two bytes each
        {QString("a") + QString(400, QChar(0x20AC)), 342},  // one, then three bytes each
    };
    for (const auto& c : cases) EXPECT_EQ(FitUtf8Bytes(c.text, 1024).size(), c.fitted);
    // A pair of surrogates is never split.
    QString emoji = QString(1022, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji is one surrogate pair of 4 UTF-8 bytes. 1022 + 4 = 1026 bytes is over the limit,
    // so the whole pair is dropped and the size stays 1022.
    EXPECT_EQ(FitUtf8Bytes(emoji, 1024).size(), 1022);

    const std::string folder = testenv::MakeTempFolder("describe");
    const std::string photo = MakePhoto(folder, "x.jpg");
    CEditDescriptionDlg dialog(photo, "old", nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Edit Description: x.jpg");
    dialog.DescriptionField()->setPlainText(QString(1000, QChar(0x00E9)));
    // 1000 é would need 2000 bytes, so the dialog's description is cut to 1024 bytes, 512
    // characters. The trailer must store it unchanged.
    EXPECT_EQ(dialog.Description().size(), 1024u);
    EXPECT_TRUE(WritePhotoDescription(photo, dialog.Description()));
    std::string stored;
    ASSERT_TRUE(ReadPhotoDescription(photo, stored));
    EXPECT_EQ(stored, dialog.Description());

    // For a path that does not exist, the title is only "Edit", without a file name.
    CEditDescriptionDlg missing(folder + "/gone.jpg", "", nullptr);
    EXPECT_EQ(missing.windowTitle(), "Edit");
}

TEST(ExifDialog, RowsFollowTheRecord) {
    ExifSummary s{};
    std::strcpy(s.model, "Model only");
    s.isColor = 0;
    s.width = 640;
    s.height = 480;
    s.focalLength = 7.1f;
    s.ccdWidth = 7.18f;
    s.lightSource = 10;
    s.meteringMode = 1;
    s.process = 0xC2;
    std::strcpy(s.comments, "first\nsecond\n");
    // The record has a model but no make, so the camera rows stay empty. The comment text splits
    // at each newline, and the trailing newline adds no empty row.
    const ExifLists lists = MakeExifLists(s);
    EXPECT_TRUE(lists.camera.empty()) << "no make: neither make nor model";
    const auto has = [](const ExifRows& rows, const std::string& label, const std::string& value) {
        return std::find(rows.begin(), rows.end(), std::make_pair(label, value)) != rows.end();
    };
    EXPECT_TRUE(has(lists.image, "Color/bw", "Black and white"));
    EXPECT_TRUE(has(lists.image, "35mm equivalent", "36mm"));
    EXPECT_TRUE(has(lists.image, "Focal Length", " 7.1mm"));
    EXPECT_TRUE(has(lists.image, "Whitebalance", "cloudy"));
    // A metering mode is set, yet the test requires that no "Metering Mode" row appears for it.
    for (const auto& row : lists.image) EXPECT_NE(row.first, "Metering Mode");
    EXPECT_EQ(lists.miscellaneous,
              (ExifRows{{"Flash Used", "No"}, {"Encoding", "Progressive"},
                        {"Comment", "first"}, {"Comment", "second"}}));

    // A page file is no camera photo.
    const std::string folder = testenv::MakeTempFolder("exif");
    // The page is made from a real camera photo: the file can be opened, but ReadExifSummary must
    // report no summary.
    testenv::WriteFile(folder + "/page.x9k", jpegfixture::AsPageFile(testenv::ReadFile(CameraPhoto(folder))));
    bool opened = false;
    EXPECT_FALSE(ReadExifSummary(folder + "/page.x9k", s, opened));
    EXPECT_TRUE(opened);
    Boxes boxes;
    CExifDlg dialog;
    dialog.m_szPath = folder + "/page.x9k";
    // The dialog must refuse to open and show exactly one box saying there is no EXIF information.
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"No EXIF Information!"});
}

TEST(PhotoSearch, NamesDescriptionsAndDatesOverRegularFilesOnly) {
    const std::string root = testenv::MakeTempFolder("search");
    const std::string beachName = MakePhoto(root, "Beach01.jpg");
    const std::string trip = MakeFolder(root, "trip");
    const std::string described = MakePhoto(trip, "img_0002.JPG");
    ASSERT_TRUE(WritePhotoDescription(described, "A day at the BEACH"));
    const std::string page = MakeFile(trip, "beach page.x9k");
    MakeFile(trip, "beach.txt");
    ASSERT_EQ(mkfifo((trip + "/beach pipe.jpg").c_str(), 0600), 0);
    // The symlink leads back to the root, so a scan that followed it would walk the same folders
    // again.
    fs::create_directory_symlink(root, trip + "/loop");

    std::vector<std::string> candidates;
    zel::ScanPhotoFiles(root, candidates);
    // Expected: the two photos and the page, in the order root then trip. The .txt file, the pipe
    // and whatever lies behind the loop link are all left out.
    EXPECT_EQ(candidates, (std::vector<std::string>{beachName, described, page}));

    zel::SearchJob job;
    job.candidates = candidates;
    const auto hits = [&] {
        std::vector<std::string> found;
        for (const std::string& path : job.candidates)
            if (zel::MatchesSearch(job, path)) found.push_back(path);
        return found;
    };
    job.keyword = "beach";
    // The keyword matches both names and descriptions, ignoring case: "beach" finds Beach01, the
    // "BEACH" description and "beach page".
    EXPECT_EQ(hits(), (std::vector<std::string>{beachName, described, page}));
    job.keyword.clear();
    job.fileName = "beach";
    EXPECT_EQ(hits(), (std::vector<std::string>{beachName, page}));
    job.fileName.clear();
    job.description = "day at";
    EXPECT_EQ(hits(), std::vector<std::string>{described});
    job.description.clear();
    // With every criterion cleared, the job must match no file at all.
    EXPECT_TRUE(hits().empty()) << "no criterion finds nothing";

    // Dates alone: a range ending before the file's time misses it, one reaching it finds it.
    const int64_t now = std::time(nullptr);
    const std::time_t old = 1000000000;  // 2001
    const struct timespec times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, beachName.c_str(), times, 0), 0);
    job.modifiedCheck = 1;
    // The range runs from the start of today to five seconds past now; Beach01's modification time
    // was set back to 1000000000, so only the other two files fall inside.
    job.modifiedFrom = zel::StartOfLocalDay(now);
    job.modifiedTo = now + 5;
    EXPECT_EQ(hits(), (std::vector<std::string>{described, page}));
    job.modifiedFrom = old - 10;
    // A range whose upper end is exactly the file's time must include it, so the upper bound
    // counts as inside.
    job.modifiedTo = old;
    EXPECT_EQ(hits(), std::vector<std::string>{beachName});
    // The start of a local day must fall on a whole minute.
    EXPECT_EQ(zel::StartOfLocalDay(now) % 60, 0);
}

// The dialog's own dates reach today: a photo changed a moment ago is within them, whatever time
// of the day its pickers hold.
TEST(PhotoSearch, TheDialogsOwnDatesFindAPhotoChangedToday) {
    const std::string photo = testenv::MakeTempFolder("search-today") + "/today.jpg";
    ASSERT_TRUE(testenv::WriteFile(photo, "jpeg"));
    // Every check box of the dialog is ticked and the job is filled from the dialog's default
    // dates; a file written moments ago must lie inside them.
    zel::CSearchDlg dialog(nullptr);
    for (QCheckBox* check : dialog.findChildren<QCheckBox*>())
        check->setChecked(true);
    zel::SearchJob job;
    dialog.FillJob(job);
    ASSERT_TRUE(job.modifiedCheck && job.createdCheck);
    EXPECT_TRUE(zel::MatchesSearch(job, photo)) << job.modifiedFrom << ".." << job.modifiedTo;
}

TEST(PhotoSearch, TheWorkerCountsEveryCandidateOnTheBarAndKeepsTheHitsInOrder) {
    // It reports in batches, not once a file: the bar still ends at the candidate count.
    const std::string root = testenv::MakeTempFolder("search-worker");
    zel::SearchJob job;
    for (int i = 0; i < 300; ++i)
        job.candidates.push_back(MakePhoto(root, (i % 100 ? "img" : "sea") + std::to_string(i) + ".jpg"));
    job.fileName = "sea";
    CProcessingDlg progress;
    // The maximum is three more than the candidate count, so the expected position of 300 shows
    // that the bar counts candidates rather than running to its maximum.
    progress.SetMaximum(static_cast<int>(job.candidates.size()) + 3);
    RunModalJob(progress, [&job](const CProgressReporter& reporter) { zel::SearchThread(job, reporter); });
    EXPECT_EQ(progress.Position(), 300);
    // Of the 300 names, only i % 100 == 0 gives "sea": sea0, sea100 and sea200, which must come
    // back in candidate order.
    EXPECT_EQ(job.results, (std::vector<std::string>{root + "/sea0.jpg", root + "/sea100.jpg", root + "/sea200.jpg"}));
}

TEST(PhotoSearch, TheBusyWindowShowsOnlyForASearchLongerThanItsDelay) {
    using namespace std::chrono_literals;
    // Notes every "Processing!" window that shows, with its caption and line.
    class CShownWindows : public QObject {
    public:
        std::vector<std::string> shown;

    protected:
        bool eventFilter(QObject* watched, QEvent* e) override {
            // Returning false lets every event go on to the dialog; the filter only records the
            // window's title and text when the window is shown.
            if (auto* dialog = dynamic_cast<CProcessingDlg*>(watched); dialog && e->type() == QEvent::Show)
                shown.push_back(dialog->windowTitle().toStdString() + " / " + dialog->Text());
            return false;
        }
    };
    const std::string root = testenv::MakeTempFolder("search-window");
    const std::string photo = MakePhoto(root, "harbour.jpg");
    ASSERT_TRUE(WritePhotoDescription(photo, "Sunset over the harbour"));
    struct Case {
        int candidates;
        std::chrono::milliseconds delay;
        bool windowShows;
    };
    // Reading 5,000 descriptions outlasts a delay of 4 ms; one file never reaches 300 ms.
    for (const Case& c : {Case{1, zel::kSearchWindowDelay, false}, Case{5000, 4ms, true}}) {
        // One candidate with the default delay must finish without a window. 5000 copies of the
        // same path with a delay of 4 ms must show the window exactly once.
        SCOPED_TRACE(c.candidates);
        zel::SearchJob job;
        job.description = "sunset";
        job.candidates.assign(c.candidates, photo);
        CShownWindows windows;
        qApp->installEventFilter(&windows);
        zel::RunSearchJob(job, nullptr, c.delay);
        qApp->removeEventFilter(&windows);
        // Each copy of the path matches, so the results keep all duplicates in candidate order.
        EXPECT_EQ(job.results, job.candidates);
        EXPECT_EQ(windows.shown, c.windowShows ? std::vector<std::string>{"Searching ... / Handing data ..."}
                                               : std::vector<std::string>{});
    }
}

}  // namespace
