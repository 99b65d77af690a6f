/*
 * Exercises CZipArchiveWriter, which adds files or whole folders under a base folder to a zip
 * archive. An entry's name is its path relative to the base, with forward slashes. The fixture
 * builds a small source tree and aims the archive at "$$$tmp" in a separate temporary folder. Its
 * hooks record each file the writer visits, each yes/no question it asks (answered with `answer`),
 * and each log line. A source can be added either through one-shot WriteZipArchive calls or
 * through an OpenArchive, AddToArchive, CloseArchive session. The results are read back with
 * ziptools, and one test also checks them with common zip tools.
 */
#include "core/formats/ZipReader.h"
#include "create/ZipArchiveWriter.h"
#include "tests/common/ScopedUmask.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/ZipToolCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using testenv::MakeTempFolder;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {


class ZipArchiveWriterTest : public testing::Test {
protected:
    // SetUp runs before every test, so each test gets fresh folders and empty recordings.
    void SetUp() override {
        base = MakeTempFolder("zipsrc");
        archive = MakeTempFolder("zipdst") + "/$$$tmp";
        ASSERT_TRUE(WriteFile(base + "/bkimage/btn_set_on.bmp", "button"));
        ASSERT_TRUE(WriteFile(base + "/bkimage/flip/qiv111.ini", "flip"));
        ASSERT_TRUE(WriteFile(base + "/selfexe.ini", "settings"));
        hooks.progressStep = [this](const std::string& path) { steps.push_back(path); };
        // Questions are recorded as "caption|text" so a test can check the caption and the wording
        // in one comparison.
        hooks.askYesNo = [this](const std::string& text, const std::string& caption) {
            questions.push_back(caption + "|" + text);
            return answer;
        };
        hooks.log = [this](const std::string& line) { logged.push_back(line); };
    }

    std::string base;
    std::string archive;
    ZipArchiveHooks hooks;
    std::vector<std::string> steps;
    std::vector<std::string> questions;
    std::vector<std::string> logged;
    // The answer starts as yes; tests set it to false to decline a replacement.
    bool answer = true;
};

}  // namespace

TEST_F(ZipArchiveWriterTest, StoresSourcesUnderTheirPathRelativeToTheBase) {
    CZipArchiveWriter writer(hooks);
    // Backslashes in a source name the same file as forward slashes would.
    EXPECT_EQ(writer.WriteZipArchive(archive, base, "bkimage\\btn_set_on.bmp", 9, false), 0);
    // A trailing CRLF on the source is ignored.
    EXPECT_EQ(writer.WriteZipArchive(archive, base, "selfexe.ini\r\n", 9, false), 0);
    // A folder source adds every file below it, recursively.
    EXPECT_EQ(writer.WriteZipArchive(archive, base, "bkimage\\", 9, false), 0) << "trailing separator";
    const std::map<std::string, std::string> expected = {
        {"bkimage/btn_set_on.bmp", "button"},
        {"bkimage/flip/qiv111.ini", "flip"},
        {"selfexe.ini", "settings"},
    };
    // All three calls add to the same archive, so it ends with every entry from all of them.
    EXPECT_EQ(ziptools::ReadArchiveEntries(archive), expected);
    // Steps are listed in visiting order, so btn_set_on.bmp appears twice: once for the first call
    // and again when the whole folder is added.
    EXPECT_EQ(steps, (std::vector<std::string>{"bkimage/btn_set_on.bmp", "selfexe.ini",
                                               "bkimage/btn_set_on.bmp", "bkimage/flip/qiv111.ini"}));
    EXPECT_TRUE(questions.empty()) << "no question when asking is off";
}

TEST_F(ZipArchiveWriterTest, RefusesSourcesThatAreNotAFileOrFolderBelowTheBase) {
    CZipArchiveWriter writer(hooks);
    for (const char* source : {"", "\r\n", "   ", "missing.jpg", "../outside.txt", "/etc/hostname"})
        EXPECT_EQ(writer.WriteZipArchive(archive, base, source, 9, false), -1) << "[" << source << "]";
    // None of the refused sources may create the archive or report progress, so a blank line is
    // never read as "the whole base".
    EXPECT_FALSE(fs::exists(archive)) << "an empty line never zips the whole folder";
    EXPECT_TRUE(steps.empty());

    const std::string folderArchive = MakeTempFolder("zipdir");
    // An archive path that is an existing folder cannot be written; the call fails and leaves a
    // log line.
    EXPECT_EQ(writer.WriteZipArchive(folderArchive, base, "selfexe.ini", 9, false), -1);
    EXPECT_FALSE(logged.empty());
}

TEST_F(ZipArchiveWriterTest, KeepsNamesDifferingInCaseAndAsksBeforeReplacingWhenTold) {
    CZipArchiveWriter writer(hooks);
    // The last argument turns on asking before a replacement.
    ASSERT_EQ(writer.WriteZipArchive(archive, base, "selfexe.ini", 9, true), 0);
    EXPECT_TRUE(questions.empty()) << "a new archive has nothing to replace";

    // Another file whose name differs only in case is another entry: nothing to ask.
    ASSERT_TRUE(WriteFile(base + "/SELFEXE.INI", "upper"));
    EXPECT_EQ(writer.WriteZipArchive(archive, base, "SELFEXE.INI", 9, true), 0);
    EXPECT_TRUE(questions.empty());
    // Entries are compared case-sensitively, so SELFEXE.INI and selfexe.ini are kept side by side.
    EXPECT_EQ(ziptools::ReadArchiveEntries(archive),
              (std::map<std::string, std::string>{{"SELFEXE.INI", "upper"}, {"selfexe.ini", "settings"}}));

    ASSERT_TRUE(WriteFile(base + "/selfexe.ini", "changed"));
    answer = false;
    // Declining a replacement makes the whole call fail, and the existing entry keeps its old
    // content.
    EXPECT_EQ(writer.WriteZipArchive(archive, base, "selfexe.ini", 9, true), -1) << "declined";
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Warning!|selfexe.ini already exists. \n\nDo you want to replace it? ");
    EXPECT_EQ(ziptools::ReadArchiveEntries(archive).at("selfexe.ini"), "settings");

    answer = true;
    EXPECT_EQ(writer.WriteZipArchive(archive, base, "selfexe.ini", 9, true), 0);
    EXPECT_EQ(ziptools::ReadArchiveEntries(archive),
              (std::map<std::string, std::string>{{"SELFEXE.INI", "upper"}, {"selfexe.ini", "changed"}}));
    EXPECT_EQ(writer.WriteZipArchive(archive, base, "selfexe.ini", 9, false), 0);
    // With asking off, the entry is replaced silently, so the question count stays at the two
    // asked so far.
    EXPECT_EQ(questions.size(), 2u) << "no question when asking is off";

    // Inside a folder a declined file is skipped and the rest is still added.
    ASSERT_EQ(writer.WriteZipArchive(archive, base, "bkimage/btn_set_on.bmp", 9, false), 0);
    answer = false;
    // Before this call the archive holds SELFEXE.INI, selfexe.ini and btn_set_on.bmp. The
    // replacement of btn_set_on.bmp is declined and skipped, flip/qiv111.ini is new and is added,
    // so the call succeeds and the archive holds 4 entries.
    EXPECT_EQ(writer.WriteZipArchive(archive, base, "bkimage", 9, true), 0);
    EXPECT_EQ(ziptools::ReadArchiveEntries(archive).size(), 4u);

    CZipWriter open;
    ASSERT_TRUE(open.Open(archive));
    // ZipHasEntry accepts backslashes for the stored forward-slash name, but it matches case
    // exactly and does not treat a folder prefix as an entry.
    EXPECT_EQ(ZipHasEntry("bkimage\\flip\\qiv111.ini", open), 1);
    EXPECT_EQ(ZipHasEntry("BKIMAGE/FLIP/QIV111.INI", open), 0);
    EXPECT_EQ(ZipHasEntry("bkimage/flip", open), 0);
}

TEST_F(ZipArchiveWriterTest, ManySourcesInOneSessionPassCommonZipTools) {
    ASSERT_TRUE(WriteFile(base + "/album/photos/p1.jpg", std::string(200000, 'p')));
    ASSERT_TRUE(WriteFile(base + "/album/empty.txt", ""));
    CZipArchiveWriter writer(hooks);
    ASSERT_TRUE(writer.OpenArchive(archive));
    EXPECT_EQ(writer.AddToArchive(base, "album", 9, false), 0);
    EXPECT_EQ(writer.AddToArchive(base, "selfexe.ini", 9, false), 0);
    // A missing source fails on its own, and the session stays usable through CloseArchive.
    EXPECT_EQ(writer.AddToArchive(base, "missing", 9, false), -1);
    ASSERT_TRUE(writer.CloseArchive());

    const std::map<std::string, std::string> expected = {
        {"album/empty.txt", ""},
        {"album/photos/p1.jpg", std::string(200000, 'p')},
        {"selfexe.ini", "settings"},
    };
    EXPECT_EQ(ziptools::ReadArchiveEntries(archive), expected);
    // The 200000 repeated bytes compress to well under 10000 bytes, which shows the entries are
    // deflated rather than stored.
    EXPECT_LT(fs::file_size(archive), 10000u) << "deflated";
    ziptools::ExpectToolsAgree(archive, expected);
}

// A run's archive holds its photos: made in a folder only its owner may enter, it is its
// owner's alone too, like everything else there.
TEST_F(ZipArchiveWriterTest, AnArchiveMadeInAPrivateFolderIsPrivate) {
    // With the usual 022 umask, a new file would normally be readable by everyone.
    const testenv::ScopedUmask usual(022);
    const std::string folder = MakeTempFolder("run");
    fs::permissions(folder, fs::perms::owner_all);
    const std::string privateArchive = folder + "/$$$tmp";
    CZipArchiveWriter writer(hooks);
    ASSERT_TRUE(writer.OpenArchive(privateArchive));
    ASSERT_EQ(writer.AddToArchive(base, "selfexe.ini", 9, false), 0);
    ASSERT_TRUE(writer.CloseArchive());
    // In a folder with owner-only access, the archive must get read and write for its owner and
    // nothing else.
    EXPECT_EQ(fs::status(privateArchive).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ziptools::ReadArchiveEntries(privateArchive).at("selfexe.ini"), "settings");
}
