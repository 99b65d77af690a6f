/*
 * Runs backup ZIP jobs through BackupZipThread, called directly, and checks the archives they
 * leave. A BackupZipJob carries the source folder, the ZIP path, an optional encipher callback and
 * an optional callback that is told each entry name as it is added. The result reports whether the
 * archive was written, which files failed and how many were enciphered. The tests cover entry
 * naming, protected files, the old archive surviving failed runs, and the free-space and path
 * helpers.
 */
#include "create/BackupZip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/formats/ZipReader.h"
#include "create/BackupZipDlg.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;
using testenv::MakeTempFolder;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

// Reads the names through CZipReader into a set, so the tests ignore entry order; an archive that
// can't be opened gives an empty set.
std::set<std::string> EntryNames(const std::string& zipPath) {
    CZipReader reader;
    std::set<std::string> names;
    if (!reader.Open(zipPath))
        return names;
    for (int64_t i = 0; i < reader.EntryCount(); ++i)
        names.insert(reader.EntryName(i));
    return names;
}

}  // namespace

// The source is given with a trailing slash, yet entries still start with the folder's own name,
// Trip/, and keep the sub-folder path. The progress callback must fire once per file.
// CountFolderTotals must find 3 files of 1 + 2 + 4 = 7 bytes, the .x9k file included.
TEST(BackupZip, FolderIsPackedUnderItsOwnNameWithItsSubFolders) {
    const std::string root = MakeTempFolder("album");
    ASSERT_TRUE(WriteFile(root + "/Trip/a.jpg", "a"));
    ASSERT_TRUE(WriteFile(root + "/Trip/Day 2/b.jpg", "bb"));
    ASSERT_TRUE(WriteFile(root + "/Trip/a.x9k", "page"));
    const std::string out = MakeTempFolder("out");
    std::vector<std::string> steps;
    BackupZipJob job{root + "/Trip/", out + "/backup.zip", {}, [&](const std::string& e) { steps.push_back(e); }};
    const BackupZipResult result = BackupZipThread(job);
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(EntryNames(job.zipPath),
              (std::set<std::string>{"Trip/a.jpg", "Trip/a.x9k", "Trip/Day 2/b.jpg"}));
    EXPECT_EQ(steps.size(), 3u) << "one progress step a file";
    const FolderTotals totals = CountFolderTotals(root + "/Trip");
    EXPECT_EQ(totals.files, 3u);
    EXPECT_EQ(totals.bytes, 7u);
}

TEST(BackupZip, ProtectedFilesGoInEncipheredAndNeverInTheClear) {
    const std::string root = MakeTempFolder("protector");
    ASSERT_TRUE(WriteFile(root + "/Photo Protector/secret.jpg", "private photo"));
    ASSERT_TRUE(WriteFile(root + "/Photo Protector/old.jpg.ejp", "already enciphered"));
    const std::string out = MakeTempFolder("out");
    BackupZipJob job;
    job.source = root + "/Photo Protector";
    job.zipPath = out + "/Photo Protector.zip";
    // The encipher callback gets the plain file's path and the .ejp path to write. This test
    // cipher only changes each byte, so the plain text can't appear in the archive.
    job.encipher = [](const std::string& plain, const std::string& ejp) {
        std::string bytes = ReadFile(plain);
        for (char& c : bytes) c ^= 0x5a;
        return WriteFile(ejp, bytes);
    };
    const BackupZipResult result = BackupZipThread(job);
    ASSERT_TRUE(result.written);
    // Only secret.jpg is enciphered by the job; old.jpg.ejp goes in as it is, so the count is 1
    // although there are two .ejp entries.
    EXPECT_EQ(result.enciphered, 1);
    EXPECT_EQ(EntryNames(job.zipPath), (std::set<std::string>{"Photo Protector/secret.jpg.ejp",
                                                              "Photo Protector/old.jpg.ejp"}));
    // Searching the raw archive bytes shows the plain contents are nowhere in it.
    EXPECT_EQ(ReadFile(job.zipPath).find("private photo"), std::string::npos);

    // A file the cipher refuses is reported and still never packed plain.
    job.encipher = [](const std::string&, const std::string&) { return false; };
    const BackupZipResult refused = BackupZipThread(job);
    // With the callback returning false, the file is reported by its entry name in failed, and no
    // plain entry takes its place.
    EXPECT_EQ(refused.failed, std::vector<std::string>{"Photo Protector/secret.jpg"});
    EXPECT_EQ(EntryNames(job.zipPath).count("Photo Protector/secret.jpg"), 0u);
}

TEST(BackupZip, OldArchiveStaysUntilTheNewOneIsComplete) {
    const std::string out = MakeTempFolder("out");
    const std::string zipPath = out + "/backup.zip";
    const std::string root = MakeTempFolder("album");
    ASSERT_TRUE(WriteFile(root + "/Trip/a.jpg", "a"));
    // The fields are, in order: source, ZIP path, no encipher callback and no progress callback.
    ASSERT_TRUE(BackupZipThread({root + "/Trip", zipPath, {}, {}}).written);
    const std::string before = ReadFile(zipPath);
    // An empty folder makes no archive: the old one must survive, and no success is claimed.
    fs::create_directories(root + "/Empty");
    // An empty folder makes written false and must leave the earlier archive the same byte for
    // byte.
    EXPECT_FALSE(BackupZipThread({root + "/Empty", zipPath, {}, {}}).written);
    EXPECT_EQ(ReadFile(zipPath), before);
    // A successful run replaces it and holds only the folder's current files.
    ASSERT_TRUE(WriteFile(root + "/Other/b.jpg", "b"));
    ASSERT_TRUE(BackupZipThread({root + "/Other", zipPath, {}, {}}).written);
    // The successful run replaces the archive wholly: none of Trip's entries remain.
    EXPECT_EQ(EntryNames(zipPath), std::set<std::string>{"Other/b.jpg"});
    // Only backup.zip may remain in the output folder, so any scratch file written during a run
    // must be gone afterwards.
    for (const auto& entry : fs::directory_iterator(out))
        EXPECT_EQ(entry.path().filename(), "backup.zip") << "no scratch left beside it";
}

// The archive reads its files only as it is written: a photo that goes away meanwhile fails the
// write, and the old backup under that name is no proof of the new one.
TEST(BackupZip, FailedWriteIsNoBackupEvenBesideAnOldOne) {
    const std::string out = MakeTempFolder("out");
    const std::string zipPath = out + "/backup.zip";
    const std::string root = MakeTempFolder("album");
    ASSERT_TRUE(WriteFile(root + "/Trip/a.jpg", "a"));
    ASSERT_TRUE(WriteFile(root + "/Trip/b.jpg", "b"));
    ASSERT_TRUE(BackupZipThread({root + "/Trip", zipPath, {}, {}}).written);
    const std::string before = ReadFile(zipPath);

    // The callback runs as each entry is added, while file contents are read only as the archive
    // is written. Removing a.jpg when b.jpg is added means a.jpg is gone by the time it is read,
    // so the run must report no backup and leave the old archive as it was.
    BackupZipJob job{root + "/Trip", zipPath, {}, [&](const std::string& entry) {
                         if (entry == "Trip/b.jpg")
                             fs::remove(root + "/Trip/a.jpg");  // already added, not yet read
                     }};
    EXPECT_FALSE(BackupZipThread(job).written);
    EXPECT_EQ(ReadFile(zipPath), before);
}

TEST(BackupZip, SpaceDestinationAndNameRules) {
    // The first argument is the free bytes and the second the need. It must have strictly more
    // than the need plus kBackupSpareBytes: 1000 + spare is refused and 1001 + spare is accepted.
    EXPECT_FALSE(BackupFits(1000 + kBackupSpareBytes, 1000)) << "just as many bytes is too few";
    EXPECT_TRUE(BackupFits(1001 + kBackupSpareBytes, 1000));
    EXPECT_TRUE(BackupFits(uint64_t{6} << 30, uint64_t{5} << 30)) << "past 4 GiB";
    // Here the need plus the spare goes past UINT64_MAX. A wrapped sum would be small and would
    // wrongly fit, so the check must refuse.
    EXPECT_FALSE(BackupFits(UINT64_MAX, UINT64_MAX - 10)) << "the need must not wrap";

    const std::string root = MakeTempFolder("inside");
    // BackupZipTargetOf swaps any extension for .zip, and baseName is the name without it.
    const BackupZipTarget typed = BackupZipTargetOf("/home/u/Desktop/Trip.rar");
    EXPECT_EQ(typed.Path(), "/home/u/Desktop/Trip.zip");
    EXPECT_EQ(typed.baseName, "Trip");

    std::string zipPath = "unchanged";
    ASSERT_TRUE(testenv::WriteFile(root + "/plain", "a file"));
    // A file standing where a folder must be created makes MakeZipPath fail and leaves the output
    // path untouched.
    EXPECT_FALSE(MakeZipPath(root + "/plain/deeper", zipPath, "x")) << "a file stands in the way";
    EXPECT_EQ(zipPath, "unchanged");
    // On success the folder is created, nested levels included, and the path becomes
    // folder/name.zip.
    EXPECT_TRUE(MakeZipPath(root + "/made", zipPath, "Photo Organizer"));
    EXPECT_EQ(zipPath, root + "/made/Photo Organizer.zip");
    // The desktop the destination is proposed on need not exist yet.
    EXPECT_TRUE(MakeZipPath(root + "/Desktop/Mnemora Backup Folder", zipPath, "Photo Protector"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/Desktop/Mnemora Backup Folder"));
}
