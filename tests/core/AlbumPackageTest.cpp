/*
 * Tests CAlbumPackage, which appends files behind a player program and ends the result with a
 * directory: one record per entry holding the offset, the size, the name and the name's length,
 * followed by the entry count and kAlbumPackageMarker. Build writes the player, then each source's
 * bytes, then that directory, and the tests expect an old output to stay untouched whenever any
 * step fails. ReadDirectory parses that directory back from the file, and ExtractEntryFrom copies
 * one entry out without needing an earlier read. The cases round-trip entries, compare exact
 * bytes, and feed damaged, crafted and changing inputs to check each result code.
 */
#include "core/formats/AlbumPackage.h"

#include "platform/Strings.h"
#include "tests/common/ByteFields.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testenv::MakeTempFolder;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

// One source to pack: the name it is written under in src/, which becomes the entry's name, and
// its contents.
struct SourceFile {
    std::string name;
    std::string bytes;
};

using testenv::Field32;

// A directory record as the format lays it out.
std::string Record(uint32_t offset, uint32_t size, const std::string& name) {
    // Each number is a Field32 and the name's length comes after the name, so a record takes 12
    // bytes plus its name.
    return Field32(offset) + Field32(size) + name + Field32(static_cast<uint32_t>(name.size()));
}

// The count and then the marker close the file; with no records this part is 14 bytes, 4 for the
// count and 10 for the marker.
std::string Trailer(const std::string& records, uint32_t count) {
    return records + Field32(count) + kAlbumPackageMarker;
}

class AlbumPackageTest : public testing::Test {
protected:
    // Every test gets its own folder with a fresh player file in it.
    void SetUp() override {
        folder = MakeTempFolder("package");
        player = folder + "/player.bin";
        ASSERT_TRUE(WriteFile(player, playerBytes));
    }

    // Writes the sources, packs them behind the player and answers the Build result.
    int BuildPackage(const std::vector<SourceFile>& sources, const std::string& output) {
        CAlbumPackage package;
        for (const SourceFile& source : sources) {
            const std::string path = folder + "/src/" + source.name;
            EXPECT_TRUE(WriteFile(path, source.bytes));
            EXPECT_TRUE(package.AddFile(path)) << source.name;
        }
        return package.Build(player, output);
    }

    std::string folder;
    std::string player;
    // Starts with the ELF magic bytes so the player looks like a program; its length is where the
    // first entry's data begins.
    const std::string playerBytes = "\x7f" "ELF pretend player program";
};

}  // namespace

TEST_F(AlbumPackageTest, RoundTripsEntriesThroughBuildReadAndExtract) {
    std::vector<SourceFile> many;
    // Entry i holds i*7 bytes, so entry 0 is empty and the offsets move by a different amount each
    // time, up to the largest count allowed.
    for (int i = 0; i < kAlbumPackageMaxEntries; ++i)
        many.push_back({"entry" + std::to_string(i) + ".jpg", std::string(static_cast<size_t>(i) * 7, char('a' + i % 26))});
    // The cases are a lone "$$$tmp" entry, an empty entry before a 70000-byte one, a one-byte
    // name, and the fullest package allowed.
    const std::vector<std::vector<SourceFile>> cases = {
        {{"$$$tmp", "archive bytes"}},
        {{"qiv_pwd123", ""}, {"$$$tmp", std::string(70000, 'z')}},
        {{"x", "1-byte name"}},
        many,
    };
    for (const std::vector<SourceFile>& sources : cases) {
        fs::remove_all(folder + "/src");
        const std::string output = folder + "/Photo_Album.exe";
        ASSERT_EQ(BuildPackage(sources, output), kAlbumPackageDone);
        EXPECT_EQ(ReadFile(output).substr(0, playerBytes.size()), playerBytes);

        CAlbumPackage reader;
        ASSERT_EQ(reader.ReadDirectory(output), kAlbumPackageDone);
        ASSERT_EQ(reader.Count(), static_cast<int>(sources.size()));
        int trailer = 14;
        // Entries lie back to back after the player: the first starts at the player's length and
        // each next one at the previous offset plus its size.
        uint32_t expectedOffset = static_cast<uint32_t>(playerBytes.size());
        const std::string out = MakeTempFolder("extracted");
        for (int i = 0; i < reader.Count(); ++i) {
            const AlbumPackageEntry& entry = reader.Entry(i);
            EXPECT_EQ(entry.GetName(), sources[i].name);
            EXPECT_EQ(entry.size, sources[i].bytes.size());
            EXPECT_EQ(entry.offset, expectedOffset);
            expectedOffset += entry.size;
            // Each record adds 12 bytes plus its name to the 14-byte base, so one entry named
            // "$$$tmp" gives 14 + 12 + 6 = 32.
            trailer += 12 + static_cast<int>(entry.name.size());
            // A fresh package reads the directory itself, so extraction needs no ReadDirectory
            // first.
            EXPECT_EQ(CAlbumPackage().ExtractEntryFrom(output, i, out), kAlbumPackageDone);
            EXPECT_EQ(ReadFile(out + "/" + sources[i].name), sources[i].bytes);
            EXPECT_TRUE(fs::exists(out + "/" + sources[i].name));
        }
        EXPECT_EQ(reader.TrailerLength(), trailer);
    }
}

TEST_F(AlbumPackageTest, WritesTheDocumentedBytes) {
    const std::string output = folder + "/one.exe";
    ASSERT_EQ(BuildPackage({{"$$$tmp", "DATA"}}, output), kAlbumPackageDone);
    const std::string expected =
        playerBytes + "DATA" + Trailer(Record(static_cast<uint32_t>(playerBytes.size()), 4, "$$$tmp"), 1);
    EXPECT_EQ(ReadFile(output), expected);
    CAlbumPackage reader;
    ASSERT_EQ(reader.ReadDirectory(output), kAlbumPackageDone);
    EXPECT_EQ(reader.TrailerLength(), 26 + 6);
}

TEST_F(AlbumPackageTest, AddFileRefusesWhatCannotBePacked) {
    ASSERT_TRUE(WriteFile(folder + "/f", "x"));
    CAlbumPackage package;
    // A missing path and a folder are both refused, and the count stays at 0.
    EXPECT_FALSE(package.AddFile(folder + "/missing"));
    EXPECT_FALSE(package.AddFile(folder));
    EXPECT_EQ(package.Count(), 0);
    // The same file may be added again and again; only the entry limit stops it, and the 257th add
    // is refused.
    for (int i = 0; i < kAlbumPackageMaxEntries; ++i) ASSERT_TRUE(package.AddFile(folder + "/f"));
    EXPECT_FALSE(package.AddFile(folder + "/f")) << "a 257th entry";
    EXPECT_EQ(package.Count(), kAlbumPackageMaxEntries);
    EXPECT_EQ(package.Entry(0).GetPath(), folder + "/f");
    EXPECT_EQ(package.Entry(0).GetName(), "f");
    package.Clear();
    EXPECT_EQ(package.Count(), 0);
    // After Clear, Entry(0) is out of range, yet it answers an entry with an empty name instead of
    // failing.
    EXPECT_EQ(package.Entry(0).GetName(), "");
}

TEST_F(AlbumPackageTest, FailedBuildLeavesNoPartialProgram) {
    const std::string output = folder + "/Photo_Album.exe";
    ASSERT_TRUE(WriteFile(output, "the old album program"));

    CAlbumPackage empty;
    // An empty package fails with kAlbumPackageEmpty before any output file is created.
    EXPECT_EQ(empty.Build(player, folder + "/none.exe"), kAlbumPackageEmpty);
    EXPECT_FALSE(fs::exists(folder + "/none.exe"));

    struct Case {
        const char* what;
        std::function<void(const std::string& source)> change;
        int result;
    };
    // Each source is changed after AddFile: a removed one cannot be opened, and one whose size
    // differs from when it was added fails as a write.
    const Case cases[] = {
        {"source removed", [](const std::string& s) { fs::remove(s); }, kAlbumPackageOpenFailed},
        {"source grew", [](const std::string& s) { WriteFile(s, std::string(5000, 'g')); }, kAlbumPackageWriteFailed},
        {"source shrank", [](const std::string& s) { WriteFile(s, "s"); }, kAlbumPackageWriteFailed},
    };
    for (const Case& c : cases) {
        const std::string source = folder + "/src.bin";
        ASSERT_TRUE(WriteFile(source, std::string(3000, 'o')));
        CAlbumPackage package;
        ASSERT_TRUE(package.AddFile(source));
        c.change(source);
        EXPECT_EQ(package.Build(player, output), c.result) << c.what;
        EXPECT_EQ(ReadFile(output), "the old album program") << c.what;
    }
    CAlbumPackage noPlayer;
    ASSERT_TRUE(noPlayer.AddFile(player));
    // A missing player fails as a copy failure, and the old program is again left untouched.
    EXPECT_EQ(noPlayer.Build(folder + "/no-player", output), kAlbumPackageCopyFailed);
    EXPECT_EQ(ReadFile(output), "the old album program");

    // Only the old program, the player and the last source remain: no temporary copies.
    size_t files = 0;
    // Counting regular files shows that no temporary copy was left behind: only Photo_Album.exe,
    // player.bin and src.bin remain.
    for (const auto& item : fs::directory_iterator(folder)) files += item.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3u);

    // A good build after all the failures still replaces the old program.
    ASSERT_EQ(BuildPackage({{"new", "n"}}, output), kAlbumPackageDone);
    EXPECT_EQ(ReadFile(output).substr(0, playerBytes.size()), playerBytes) << "old output replaced";
}

// A disk that fills up just as the directory is written (the player and the album went in):
// without its directory the program plays nothing, so it must not replace the old one.
TEST_F(AlbumPackageTest, FailedDirectoryWriteIsAFailedBuild) {
    const std::string output = folder + "/Photo_Album.exe";
    ASSERT_TRUE(WriteFile(output, "the old album program"));
    const std::string source = folder + "/$$$tmp";
    ASSERT_TRUE(WriteFile(source, std::string(3000, 'a')));
    CAlbumPackage package;
    ASSERT_TRUE(package.AddFile(source));

    // A file size limit stands in for the full disk: writes past it fail with EFBIG.
    struct rlimit saved {};
    // RLIMIT_FSIZE applies to the whole test process, so it is set only around Build and restored
    // right after. SIGXFSZ is ignored because its default action would kill the test instead of
    // letting the write fail with EFBIG.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    // The limit lets in the player, the 3000 data bytes and the first 4 bytes of the directory, so
    // the write fails partway through the directory.
    limit.rlim_cur = playerBytes.size() + 3000 + 4;
    // The reason the box shows is in the language file's words.
    const std::string language = MakeTempFolder("lang") + "/zelapp.lang";
    // The language file gives one message id a German text, and LastError is expected to carry
    // that text.
    ASSERT_TRUE(WriteFile(language, "language\tde\n62664\tDatei zu gro\u00DF\n") &&
                platform::StringTable::LoadLanguageFile(language));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const int result = package.Build(player, output);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    // The language is dropped so later tests do not read this test's texts.
    platform::StringTable::DropLanguage();

    EXPECT_EQ(result, kAlbumPackageWriteFailed);
    EXPECT_EQ(ReadFile(output), "the old album program");
    EXPECT_NE(package.LastError().find("Datei zu gro\u00DF"), std::string::npos) << package.LastError();
    // The reason shown is the language's text alone; the system's strerror text for EFBIG must not
    // appear in it.
    EXPECT_EQ(package.LastError().find(std::strerror(EFBIG)), std::string::npos) << package.LastError();
}

// Sources whose length changes between the size check and the copy: the kernel's files do so
// every time (a /proc file says 0 bytes and gives more, a /sys file says 4096 and gives fewer).
TEST_F(AlbumPackageTest, SourceThatGrowsOrShrinksWhileAppendedFails) {
    const std::string output = folder + "/Photo_Album.exe";
    ASSERT_TRUE(WriteFile(output, "the old album program"));
    for (const char* source : {"/proc/self/stat", "/sys/devices/system/cpu/online"}) {
        CAlbumPackage package;
        // AddFile accepts both kernel files; it is the build that must then fail and leave the old
        // program as it was.
        ASSERT_TRUE(package.AddFile(source)) << source;
        EXPECT_EQ(package.Build(player, output), kAlbumPackageWriteFailed) << source;
        EXPECT_EQ(ReadFile(output), "the old album program") << source;
    }
}

TEST_F(AlbumPackageTest, DamagedOrCraftedPackagesFailCleanly) {
    // Ten data bytes follow the player, and every crafted record below points at them through the
    // offset at.
    const std::string body = playerBytes + "0123456789";
    const uint32_t at = static_cast<uint32_t>(playerBytes.size());
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    // substr(0, 17) keeps the 13-byte record and the 4-byte count, then ends with a lower-case
    // marker, which is not taken as the marker. 257 is one above kAlbumPackageMaxEntries,
    // 0xFFFFFFFF reads as a negative count, and a size of 11 runs one byte past the data. Names
    // that climb out, hold a separator or a NUL, are empty or are ".." are refused, while the dots
    // inside "a..b" are allowed.
    const Case cases[] = {
        {"no marker", body, kAlbumPackageNoMarker},
        {"marker differs in case", body + Trailer(Record(at, 10, "a"), 1).substr(0, 17) + "!quox_sfx!", kAlbumPackageNoMarker},
        {"shorter than a trailer", "!QUOX_SFX!", kAlbumPackageNoMarker},
        {"count 0", body + Trailer("", 0), kAlbumPackageEmpty},
        {"count above the table", body + Trailer(Record(at, 10, "a"), 257), kAlbumPackageNoMarker},
        {"count negative", body + Trailer(Record(at, 10, "a"), 0xFFFFFFFFu), kAlbumPackageNoMarker},
        {"count beyond the records", body + Trailer(Record(at, 10, "a"), 5), kAlbumPackageNoMarker},
        {"name length beyond the file", body + Field32(at) + Field32(10) + "a" + Field32(100000) + Field32(1) + kAlbumPackageMarker, kAlbumPackageNoMarker},
        {"name length 1000", body + Trailer(Record(at, 10, std::string(1000, 'n')), 1), kAlbumPackageNoMarker},
        {"offset beyond the file", body + Trailer(Record(0xFFFFFFF0u, 10, "a"), 1), kAlbumPackageNoMarker},
        {"size beyond the data", body + Trailer(Record(at, 11, "a"), 1), kAlbumPackageNoMarker},
        {"name climbs out", body + Trailer(Record(at, 10, "../x"), 1), kAlbumPackageNoMarker},
        {"name with a separator", body + Trailer(Record(at, 10, "a\\b"), 1), kAlbumPackageNoMarker},
        {"name is ..", body + Trailer(Record(at, 10, ".."), 1), kAlbumPackageNoMarker},
        {"empty name", body + Trailer(Record(at, 10, ""), 1), kAlbumPackageNoMarker},
        {"name with a NUL", body + Trailer(Record(at, 10, std::string("a\0b", 3)), 1), kAlbumPackageNoMarker},
        {"well formed", body + Trailer(Record(at, 10, "a..b"), 1), kAlbumPackageDone},
    };
    const std::string out = MakeTempFolder("crafted-out");
    for (const Case& c : cases) {
        const std::string path = folder + "/crafted.exe";
        ASSERT_TRUE(WriteFile(path, c.bytes));
        CAlbumPackage reader;
        EXPECT_EQ(reader.ReadDirectory(path), c.result) << c.what;
        // ExtractEntryFrom reads the directory on its own and fails with the same code, so a
        // damaged directory also stops extraction.
        EXPECT_EQ(reader.ExtractEntryFrom(path, 0, out), c.result) << c.what;
        if (c.result != kAlbumPackageDone) {
            // A failed read leaves no entries behind.
            EXPECT_EQ(reader.Count(), 0) << c.what;
        }
    }
    // Only the well-formed case wrote a file, and "../x" left nothing beside the output folder.
    EXPECT_EQ(ReadFile(out + "/a..b"), "0123456789");
    EXPECT_FALSE(fs::exists(fs::path(out).parent_path() / "x"));
    // A missing package file has its own result code, distinct from a file without a marker.
    EXPECT_EQ(CAlbumPackage().ReadDirectory(folder + "/missing"), kAlbumPackageNoOwnFile);
}

TEST_F(AlbumPackageTest, CopyEntryReportsAnUncreatableOrLinkedTarget) {
    const std::string output = folder + "/album.exe";
    ASSERT_EQ(BuildPackage({{"userdata.dat", "pages"}}, output), kAlbumPackageDone);
    // A target folder that does not exist and an index past the single entry both fail as writes.
    EXPECT_EQ(CAlbumPackage().ExtractEntryFrom(output, 0, folder + "/no/such/folder"), kAlbumPackageWriteFailed);
    EXPECT_EQ(CAlbumPackage().ExtractEntryFrom(output, 1, folder), kAlbumPackageWriteFailed);

    const std::string out = MakeTempFolder("linked");
    ASSERT_TRUE(WriteFile(folder + "/victim", "untouched"));
    // A link already standing at the target's name is not written through: the extraction fails
    // and the file the link points to keeps its text.
    fs::create_symlink(folder + "/victim", out + "/userdata.dat");
    EXPECT_EQ(CAlbumPackage().ExtractEntryFrom(output, 0, out), kAlbumPackageWriteFailed);
    EXPECT_EQ(ReadFile(folder + "/victim"), "untouched");
}

TEST_F(AlbumPackageTest, ProgramWithAPackageStillRunsAndReadsItsOwnDirectory) {
    // ALBUM_PACKAGE_HOST is a real program, so the packaged output must still run and read its own
    // directory from its own file.
    player = ALBUM_PACKAGE_HOST;
    const std::string output = folder + "/Photo_Album";
    ASSERT_EQ(BuildPackage({{"qiv_pwd7", "password block"}, {"$$$tmp", std::string(2500, 'Z')}}, output),
              kAlbumPackageDone);
    // Build leaves the output executable by its owner.
    EXPECT_TRUE((fs::status(output).permissions() & fs::perms::owner_exec) != fs::perms::none);

    const std::string out = MakeTempFolder("host-out");
    QProcess process;
    process.start(QString::fromStdString(output), {QString::fromStdString(out)});
    ASSERT_TRUE(process.waitForFinished(testenv::kEventLimitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The host prints each entry's name and size, 14 being the length of "password block", between
    // two identical lines, and it extracts qiv_pwd7 into out.
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "1002\nqiv_pwd7 14\n$$$tmp 2500\n1002\n");
    EXPECT_EQ(ReadFile(out + "/qiv_pwd7"), "password block");

    // The unpackaged program answers "no package".
    process.start(QString::fromStdString(ALBUM_PACKAGE_HOST), {});
    ASSERT_TRUE(process.waitForFinished(testenv::kEventLimitMs));
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "1001\n");
}
