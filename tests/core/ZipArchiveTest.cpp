/*
 * Tests the project's ZIP layer from both sides: the name check that splits entry names into
 * folder parts, the writer that creates, replaces and deletes entries, and the reader that opens,
 * reads and extracts them. Test archives come either from the writer or straight from libzip
 * through WriteRawArchive, which lets names and attributes the writer would refuse reach the
 * reader. Some archives are then changed byte by byte, flipping data or rewriting declared sizes,
 * to see the reader's checks fail without leaving files behind. Results are compared with the
 * reader's own listing and, through ziptools, with unzip and Python's zipfile.
 */
#include "core/formats/ZipEntryName.h"
#include "core/formats/ZipReader.h"
#include "core/formats/ZipWriter.h"
#include "tests/common/ScopedUmask.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/ZipToolCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using testenv::MakeTempFolder;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

// Pseudo-random bytes: compress like photo data, so both stored and deflated paths are seen.
std::string NoiseBytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        // A linear congruential step modulo 2^32 through unsigned wraparound; seed 1 becomes
        // 1015568748, and 1015568748 >> 24 gives the first byte 60.
        seed = seed * 1664525u + 1013904223u;
        // Only the top byte is kept, since the low bits of such a generator repeat with short
        // periods and would compress far better than photo data.
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Writes an archive with libzip directly, so names our writer refuses can be planted.
void WriteRawArchive(const std::string& path, const std::map<std::string, std::string>& entries,
                     const std::string& symlinkName = {}, bool stored = false) {
    int code = 0;
    // ZIP_TRUNCATE lets a test reuse one path: each call starts from an empty archive.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // Entries go in std::map order, so index 0 is the name that sorts first; tests that read
        // by index depend on that.
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << name;
        // Stored entries keep their bytes verbatim in the file, so a test can find and change them
        // by searching for their text.
        if (stored)
            zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        if (name == symlinkName) {
            // Unix tools read the file type and mode from the high 16 bits of the external
            // attributes, so S_IFLNK marks the entry as a symbolic link whose data is its target.
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777u) << 16);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Rewrites the uncompressed size that the local header and the central directory give the
// archive's only entry, as a crafted archive would.
std::string WithDeclaredSize(std::string bytes, uint32_t size) {
    // Writes the 32-bit size little-endian, lowest byte first, into the four bytes at the given
    // offset.
    const auto put = [&](size_t at) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(size >> (8 * i));
    };
    // The first local header and the first central directory entry; with a single entry these are
    // the entry's own two headers.
    const size_t local = bytes.find("PK\x03\x04");
    const size_t central = bytes.find("PK\x01\x02");
    EXPECT_NE(local, std::string::npos);
    EXPECT_NE(central, std::string::npos);
    // The ZIP format puts the uncompressed size 22 bytes into a local header and 24 bytes into a
    // central directory entry; both are rewritten so the two agree.
    put(local + 22);
    put(central + 24);
    return bytes;
}

}  // namespace

TEST(ZipEntryName, SplitsOnlyNamesThatStayInsideTheFolder) {
    struct Case {
        std::string name;
        bool safe;
        std::vector<std::string> parts;
    };
    // Empty parts and "." parts are dropped, a trailing separator names the folder, and both
    // separators split; a name is refused if it is empty, absolute, has a drive prefix or a NUL
    // byte, leaves its folder through "..", or reduces to no parts, as "./" does.
    const Case cases[] = {
        {"a.jpg", true, {"a.jpg"}},
        {"bkimage\\btn_set_on.bmp", true, {"bkimage", "btn_set_on.bmp"}},
        {"a/./b//c", true, {"a", "b", "c"}},
        {"dir/", true, {"dir"}},
        {"a..b", true, {"a..b"}},
        {"", false, {}},
        {"../x", false, {}},
        {"a/../../x", false, {}},
        {"a\\..\\..\\x", false, {}},
        {"..", false, {}},
        {"/etc/passwd", false, {}},
        {"\\x", false, {}},
        {"C:x", false, {}},
        {std::string("a\0b", 3), false, {}},
        {"./", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        EXPECT_EQ(zipname::SplitSafeEntryName(c.name, parts), c.safe) << c.name;
        if (c.safe) {
            EXPECT_EQ(parts, c.parts) << c.name;
        }
    }
    // SameEntry ignores case beyond ASCII and treats either separator as the same.
    EXPECT_TRUE(zipname::SameEntry("BKIMAGE\\Äpfel.BMP", "bkimage/äpfel.bmp"));
    EXPECT_FALSE(zipname::SameEntry("a/b", "a/c"));
}

TEST(ZipWriter, RoundTripsFilesBuffersAndTrees) {
    const std::string base = MakeTempFolder("zipbase");
    // 300000 noise bytes barely compress, so this entry sees the path of data that does not
    // shrink, unlike the repeated 'z's.
    const std::string photo = NoiseBytes(300000, 1);
    ASSERT_TRUE(WriteFile(base + "/album/p1.jpg", photo));
    ASSERT_TRUE(WriteFile(base + "/album/sub/z.txt", std::string(5000, 'z')));
    ASSERT_TRUE(WriteFile(base + "/album/a.txt", ""));
    ASSERT_TRUE(WriteFile(base + "/other.txt", "not in the tree"));
    const std::string archive = MakeTempFolder("zipout") + "/out.zip";

    CZipWriter writer;
    ASSERT_TRUE(writer.Create(archive)) << writer.LastError();
    std::vector<std::string> announced;
    // Entry names are the tree's paths relative to base, so other.txt, which lies outside album,
    // is not added.
    EXPECT_TRUE(writer.AddTree(base, "album", 9, [&](const std::string&, const std::string& entry) {
        announced.push_back(entry);
        return true;
    }));
    // The backslash is stored as a slash, as the expected "notes/readme.txt" shows.
    EXPECT_TRUE(writer.AddBuffer("hello", "notes\\readme.txt", 9));
    EXPECT_TRUE(writer.AddFile(base + "/other.txt", "stored.txt", 0));
    // Three files from the tree, one buffer and one file give 5.
    EXPECT_EQ(writer.EntryCount(), 5);
    ASSERT_TRUE(writer.Close()) << writer.LastError();

    // A folder's files come before its sub-folders.
    EXPECT_EQ(announced, (std::vector<std::string>{"album/a.txt", "album/p1.jpg", "album/sub/z.txt"}));
    const std::map<std::string, std::string> expected = {
        {"album/a.txt", ""},
        {"album/p1.jpg", photo},
        {"album/sub/z.txt", std::string(5000, 'z')},
        {"notes/readme.txt", "hello"},
        {"stored.txt", "not in the tree"},
    };
    // An empty file must round-trip as an empty entry, not be dropped.
    EXPECT_EQ(ziptools::ReadArchiveEntries(archive), expected);

    ziptools::ExpectToolsAgree(archive, expected);
}

// Names are bytes: "Pic.jpg" and "pic.jpg" are two photos side by side, so they are two entries;
// only the separator is the same whichever way a caller writes it.
TEST(ZipWriter, ReplacesOnlyTheSameNameAndKeepsNamesDifferingInCase) {
    const std::string archive = MakeTempFolder("zipreplace") + "/r.zip";
    {
        CZipWriter writer;
        ASSERT_TRUE(writer.Create(archive));
        ASSERT_TRUE(writer.AddBuffer("old", "Bkimage/Btn.bmp"));
        ASSERT_TRUE(writer.AddBuffer("gone", "drop.txt"));
        ASSERT_TRUE(writer.AddBuffer("kept", "kept.txt"));
        ASSERT_TRUE(writer.AddBuffer("upper", "Pic.jpg"));
        ASSERT_TRUE(writer.AddBuffer("lower", "pic.jpg"));
        EXPECT_EQ(writer.EntryCount(), 5);
        ASSERT_TRUE(writer.Close());
    }
    CZipWriter writer;
    ASSERT_TRUE(writer.Open(archive));
    // HasEntry matches the name exactly apart from its separator.
    EXPECT_TRUE(writer.HasEntry("Bkimage\\Btn.bmp"));
    EXPECT_FALSE(writer.HasEntry("BKIMAGE/btn.BMP"));
    // Replaces the existing entry, so the count does not grow.
    EXPECT_TRUE(writer.AddBuffer("new", "Bkimage\\Btn.bmp"));
    // Differs only in case, so it is a sixth entry, not a replacement.
    EXPECT_TRUE(writer.AddBuffer("other", "bkimage/btn.bmp"));
    // Deleting is case-sensitive too: "DROP.TXT" matches nothing.
    EXPECT_FALSE(writer.DeleteEntry("DROP.TXT"));
    EXPECT_TRUE(writer.DeleteEntry("drop.txt"));
    EXPECT_FALSE(writer.DeleteEntry("never.txt"));
    EXPECT_FALSE(writer.AddBuffer("x", "../escape.txt"));
    EXPECT_FALSE(writer.AddFile("/no/such/file", "missing.txt"));
    // 5 added, 1 more from the lowercase name, 1 deleted, while the refused escaping name and the
    // missing file add nothing: 5 again.
    EXPECT_EQ(writer.EntryCount(), 5);
    ASSERT_TRUE(writer.Close()) << writer.LastError();

    const std::map<std::string, std::string> expected = {{"Bkimage/Btn.bmp", "new"},
                                                         {"bkimage/btn.bmp", "other"},
                                                         {"kept.txt", "kept"},
                                                         {"Pic.jpg", "upper"},
                                                         {"pic.jpg", "lower"}};
    EXPECT_EQ(ziptools::ReadArchiveEntries(archive), expected);
    ziptools::ExpectToolsAgree(archive, expected);
    CZipReader reader;
    ASSERT_TRUE(reader.Open(archive));
    for (const auto& [name, bytes] : expected) {
        std::string read;
        ASSERT_TRUE(reader.ReadEntry(reader.FindEntry(name), read)) << name;
        EXPECT_EQ(read, bytes) << "found by its exact name: " << name;
    }
    // An archive made where names ignore case is still read by any spelling.
    EXPECT_GE(reader.FindEntry("KEPT.TXT"), 0);
    // A deleted entry is gone from the written archive under any spelling.
    EXPECT_EQ(reader.FindEntry("drop.txt"), -1);
}

TEST(ZipWriter, DiscardedOrFailedWriteLeavesTheOldArchive) {
    const std::string folder = MakeTempFolder("zipkeep");
    const std::string archive = folder + "/k.zip";
    {
        CZipWriter writer;
        ASSERT_TRUE(writer.Create(archive));
        ASSERT_TRUE(writer.AddBuffer("one", "one.txt"));
        ASSERT_TRUE(writer.Close());
    }
    const std::string before = ReadFile(archive);
    {
        CZipWriter writer;
        ASSERT_TRUE(writer.Open(archive));
        ASSERT_TRUE(writer.AddBuffer("two", "two.txt"));
    }  // destroyed without Close
    // The archive must be byte for byte as it was, not merely readable.
    EXPECT_EQ(ReadFile(archive), before);

    // A source that vanishes before the archive is written fails Close, not the old archive.
    ASSERT_TRUE(WriteFile(folder + "/brief.txt", "soon gone"));
    CZipWriter writer;
    ASSERT_TRUE(writer.Open(archive));
    // AddFile succeeds while the file exists; Close failing after it is removed shows its bytes
    // are read only when the archive is written.
    ASSERT_TRUE(writer.AddFile(folder + "/brief.txt", "brief.txt"));
    fs::remove(folder + "/brief.txt");
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(ReadFile(archive), before);

    // A folder where the archive should be cannot become one.
    fs::create_directories(folder + "/dir.zip");
    CZipWriter blocked;
    // Any of the three steps may be the one that fails; the chain short-circuits, and the test
    // only requires that the whole does not succeed.
    EXPECT_FALSE(blocked.Open(folder + "/dir.zip") && blocked.AddBuffer("x", "x") && blocked.Close());
}

TEST(ZipWriter, HoldsMoreThan65535Entries) {
    const std::string archive = MakeTempFolder("zipmany") + "/many.zip";
    // Just past 65535, the largest entry count the classic end-of-central-directory record can
    // hold.
    const int count = 65540;
    CZipWriter writer;
    ASSERT_TRUE(writer.Create(archive));
    // Level 0 keeps the tens of thousands of tiny entries quick to write.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(writer.AddBuffer(std::to_string(i), "e" + std::to_string(i), 0));
    ASSERT_TRUE(writer.Close()) << writer.LastError();

    CZipReader reader;
    ASSERT_TRUE(reader.Open(archive)) << reader.LastError();
    ASSERT_EQ(reader.EntryCount(), count);
    std::string bytes;
    // The last index reads "65539", so the count past 65535 is found by index, not only counted.
    ASSERT_TRUE(reader.ReadEntry(count - 1, bytes));
    EXPECT_EQ(bytes, std::to_string(count - 1));
    const ziptools::ToolResult tested = ziptools::UnzipTest(archive);
    // Unlike ExpectToolsAgree, a missing unzip here skips the check instead of failing it.
    if (tested.toolFound) {
        EXPECT_TRUE(tested.passed) << tested.output;
    }
}

TEST(ZipReader, ExtractsIntoTheFolderAndRefusesNamesThatLeaveIt) {
    const std::string folder = MakeTempFolder("zipextract");
    const std::string good = folder + "/good.zip";
    // Holds a backslash name that must become folders and a folder entry "empty/" with no data.
    WriteRawArchive(good, {{"a.txt", "A"}, {"sub\\deep/b.txt", "B"}, {"empty/", ""}});
    const std::string out = folder + "/out";
    fs::create_directories(out);
    CZipReader reader;
    ASSERT_TRUE(reader.Open(good));
    std::vector<std::string> seen;
    // The callback returning true lets extraction go on; it is told once per entry.
    ASSERT_TRUE(reader.ExtractAll(out, [&](int64_t, const std::string& name) {
        seen.push_back(name);
        return true;
    })) << reader.LastError();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(ReadFile(out + "/a.txt"), "A");
    EXPECT_EQ(ReadFile(out + "/sub/deep/b.txt"), "B");
    EXPECT_TRUE(fs::is_directory(out + "/empty"));

    const std::string bad[] = {"../x", "a/../../x", "..\\x", "/tmp/abs-x"};
    for (const std::string& name : bad) {
        const std::string archive = folder + "/bad.zip";
        // "fine.txt" sorts first, so any write before the bad name is checked would leave it
        // behind.
        WriteRawArchive(archive, {{"fine.txt", "fine"}, {name, "escaped"}});
        const std::string target = folder + "/t";
        fs::remove_all(target);
        // Extracting into inner puts target and folder one and two levels up, where "../x" or
        // "a/../../x" would land.
        fs::create_directories(target + "/inner");
        CZipReader badReader;
        ASSERT_TRUE(badReader.Open(archive));
        // ExtractEntry is tried too, so refusal does not depend on ExtractAll's check of all
        // names.
        EXPECT_FALSE(badReader.ExtractAll(target + "/inner")) << name;
        EXPECT_FALSE(badReader.ExtractEntry(badReader.FindEntry(name), target + "/inner")) << name;
        EXPECT_FALSE(fs::exists(target + "/x")) << name;
        EXPECT_FALSE(fs::exists(folder + "/x")) << name;
        EXPECT_FALSE(fs::exists(target + "/inner/fine.txt")) << "nothing is written: " << name;
    }
    EXPECT_FALSE(fs::exists("/tmp/abs-x"));

    const std::string linkArchive = folder + "/link.zip";
    // The entry's data, "/etc/passwd", would become the link's target; it must not be created at
    // all.
    WriteRawArchive(linkArchive, {{"link", "/etc/passwd"}}, "link");
    CZipReader linkReader;
    ASSERT_TRUE(linkReader.Open(linkArchive));
    EXPECT_TRUE(linkReader.IsSymlinkEntry(0));
    EXPECT_FALSE(linkReader.ExtractEntry(0, out));
    EXPECT_FALSE(fs::exists(out + "/link"));
}

TEST(ZipReader, DoesNotWriteThroughALinkInTheExtractionFolder) {
    const std::string folder = MakeTempFolder("ziplink");
    const std::string archive = folder + "/a.zip";
    WriteRawArchive(archive, {{"sub/f.txt", "F"}, {"g.txt", "G"}});
    const std::string out = folder + "/out";
    const std::string elsewhere = folder + "/elsewhere";
    fs::create_directories(out);
    fs::create_directories(elsewhere);
    // out/sub is a link to another folder: writing sub/f.txt through it would put the file in
    // elsewhere.
    fs::create_directory_symlink(elsewhere, out + "/sub");
    // A dangling link at g.txt: opening it for writing would create elsewhere/g.txt.
    fs::create_symlink(elsewhere + "/g.txt", out + "/g.txt");
    CZipReader reader;
    ASSERT_TRUE(reader.Open(archive));
    // Index 0 is "sub/f.txt" and index 1 "g.txt", in the map's order.
    EXPECT_FALSE(reader.ExtractEntry(0, out));
    EXPECT_FALSE(reader.ExtractEntry(1, out));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// An extraction into a folder that already holds files of someone else's leaves each of them as
// it was: an entry whose name is taken there (by a file or a link), or whose folder is a file
// there, is skipped and named, whether its data is whole or fails its check; the others come.
TEST(ZipReader, AnExtractionThatKeepsTakenNamesLeavesWhatIsThereAsItWas) {
    const std::string folder = MakeTempFolder("zipkeep");
    const std::string archive = folder + "/a.zip";
    const std::string damaged = "bytes that fail their check";
    WriteRawArchive(archive,
                    {{"whole.jpg", "a whole entry"},
                     {"damaged.jpg", damaged},
                     {"blocked/inner.jpg", "under a file"},
                     {"linked.jpg", "at a link"},
                     {"free/new.jpg", "a free name"}},
                    {}, true);
    // Stored entries keep their text verbatim, so find locates damaged's bytes in the file.
    std::string bytes = ReadFile(archive);
    // 0x20 turns the first 'b' into 'B'.
    bytes[bytes.find(damaged)] ^= 0x20;  // stored as it is: only the entry's CRC fails
    ASSERT_TRUE(WriteFile(archive, bytes));
    const std::string out = folder + "/out";
    ASSERT_TRUE(WriteFile(out + "/whole.jpg", "the user's"));
    ASSERT_TRUE(WriteFile(out + "/damaged.jpg", "the user's too"));
    ASSERT_TRUE(WriteFile(out + "/blocked", "a file where a folder would go"));
    // A dangling link, so following it would create elsewhere.jpg.
    fs::create_symlink(folder + "/elsewhere.jpg", out + "/linked.jpg");

    CZipReader reader;
    ASSERT_TRUE(reader.Open(archive));
    // With Keep, skipped entries do not fail ExtractAll; they are only listed.
    EXPECT_TRUE(reader.ExtractAll(out, {}, CZipReader::TakenName::Keep)) << reader.LastError();
    EXPECT_EQ(ReadFile(out + "/whole.jpg"), "the user's");
    EXPECT_EQ(ReadFile(out + "/damaged.jpg"), "the user's too");
    EXPECT_EQ(ReadFile(out + "/blocked"), "a file where a folder would go");
    EXPECT_TRUE(fs::is_symlink(out + "/linked.jpg"));
    EXPECT_FALSE(fs::exists(folder + "/elsewhere.jpg"));
    EXPECT_EQ(ReadFile(out + "/free/new.jpg"), "a free name");
    std::vector<std::string> skipped = reader.SkippedNames();
    // Sorted before comparing, so the test does not depend on the order in which entries were
    // skipped.
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped, (std::vector<std::string>{"blocked/inner.jpg", "damaged.jpg", "linked.jpg",
                                                 "whole.jpg"}));
}

TEST(ZipReader, DamagedInputFailsCleanly) {
    const std::string folder = MakeTempFolder("zipdamaged");
    const std::string archive = folder + "/d.zip";
    const std::string payload = NoiseBytes(10000, 7);
    WriteRawArchive(archive, {{"p.bin", payload}});
    std::string bytes = ReadFile(archive);

    CZipReader reader;
    // Each failed Open leaves a message in LastError.
    EXPECT_FALSE(reader.Open(folder + "/missing.zip"));
    EXPECT_FALSE(reader.LastError().empty());
    // The first half keeps the local header but loses the central directory, which sits at the
    // end.
    ASSERT_TRUE(WriteFile(folder + "/cut.zip", bytes.substr(0, bytes.size() / 2)));
    EXPECT_FALSE(reader.Open(folder + "/cut.zip"));
    ASSERT_TRUE(WriteFile(folder + "/junk.zip", "PK not really"));
    EXPECT_FALSE(reader.Open(folder + "/junk.zip"));

    // Flip a byte of the data: the CRC check must catch it.
    bytes[30 + 5 + 100] ^= 0x55;
    // 30 is the fixed size of a local header and 5 the length of "p.bin", so the flip falls past
    // the header and name, among the entry's data.
    ASSERT_TRUE(WriteFile(folder + "/crc.zip", bytes));
    ASSERT_TRUE(reader.Open(folder + "/crc.zip"));
    std::string read;
    EXPECT_FALSE(reader.ReadEntry(0, read));
    EXPECT_FALSE(reader.ExtractEntry(0, folder + "/out"));
    EXPECT_FALSE(fs::exists(folder + "/out/p.bin"));

    // Reopening the same reader on another archive works after it held a damaged one.
    ASSERT_TRUE(reader.Open(archive));
    // The limit of 9999 is one byte short of the 10000-byte entry.
    EXPECT_FALSE(reader.ReadEntry(0, read, 9999)) << "larger than allowed";
    // Only index 0 exists.
    EXPECT_FALSE(reader.ReadEntry(5, read));
    EXPECT_TRUE(reader.ReadEntry(0, read));
    EXPECT_EQ(read, payload);
}

// An entry writes no more than it declares, extracted alone or with the rest, and an archive
// whose entries would expand far past its own size is refused before anything is written.
TEST(ZipReader, ExtractionIsBoundedByDeclaredSizes) {
    const std::string folder = MakeTempFolder("zipbomb");
    const std::string honest = folder + "/honest.zip";
    // 100000 zero bytes deflate to a few hundred bytes, leaving a small archive with a large
    // expansion.
    WriteRawArchive(honest, {{"zeros.bin", std::string(100000, '\0')}});
    const std::string lying = folder + "/lying.zip";
    // The data still inflates to 100000 bytes while both headers now declare 10.
    ASSERT_TRUE(WriteFile(lying, WithDeclaredSize(ReadFile(honest), 10)));
    CZipReader reader;
    ASSERT_TRUE(reader.Open(lying));
    // EntrySize reports the declared size, not what the data inflates to.
    ASSERT_EQ(reader.EntrySize(0), 10);
    std::string bytes;
    EXPECT_FALSE(reader.ReadEntry(0, bytes));
    const std::string out = folder + "/out";
    fs::create_directories(out);
    EXPECT_FALSE(reader.ExtractEntry(0, out));
    EXPECT_FALSE(reader.ExtractAll(out));
    // gtest evaluates the streamed message only on failure, so file_size runs only if the file
    // exists.
    EXPECT_FALSE(fs::exists(out + "/zeros.bin")) << fs::file_size(out + "/zeros.bin");

    // Declaring 200 MiB in an archive of a few hundred bytes: refused up front.
    const std::string huge = folder + "/huge.zip";
    // 200u << 20 is 209715200 bytes, 200 MiB.
    ASSERT_TRUE(WriteFile(huge, WithDeclaredSize(ReadFile(honest), 200u << 20)));
    ASSERT_TRUE(reader.Open(huge));
    EXPECT_FALSE(reader.ExtractAll(out));
    EXPECT_NE(reader.LastError().find("too much"), std::string::npos) << reader.LastError();
    EXPECT_FALSE(reader.ExtractEntry(0, out));
    EXPECT_TRUE(fs::is_empty(out));

    // The honest archive expands 100000 / its size, well inside the allowance.
    ASSERT_TRUE(reader.Open(honest));
    EXPECT_TRUE(reader.ExtractAll(out)) << reader.LastError();
    EXPECT_EQ(fs::file_size(out + "/zeros.bin"), 100000u);
}

// Each entry alone is small, only together do they fill the disk: the bound is on the whole.
TEST(ZipReader, ExtractionIsBoundedForTheWholeArchive) {
    const std::string folder = MakeTempFolder("zipmanybombs");
    const std::string archive = folder + "/many.zip";
    // 2u << 20 is 2 MiB, and 40 such entries give 80 MiB.
    const std::string zeros(2u << 20, '\0');
    int code = 0;
    zip_t* writer = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(writer, nullptr);
    const int entries = 40;  // 80 MiB from an archive of some 100 KB
    for (int i = 0; i < entries; ++i) {
        zip_source_t* source = zip_source_buffer(writer, zeros.data(), zeros.size(), 0);
        // Flags 0 leaves libzip's default compression, so the zeros shrink to a small archive.
        ASSERT_GE(zip_file_add(writer, ("zeros" + std::to_string(i) + ".bin").c_str(), source, 0), 0);
    }
    ASSERT_EQ(zip_close(writer), 0);
    // Checks the archive really breaks the ratio as a whole, so the refusal comes from the total
    // and not from one entry alone.
    ASSERT_LT(fs::file_size(archive) * CZipReader::kMaxExpansionRatio, uint64_t{entries} * zeros.size());

    CZipReader reader;
    ASSERT_TRUE(reader.Open(archive));
    const std::string out = folder + "/out";
    fs::create_directories(out);
    int told = 0;
    // The callback counts each entry it is told of; returning true would let extraction go on.
    EXPECT_FALSE(reader.ExtractAll(out, [&](int64_t, const std::string&) { return ++told > 0; }));
    EXPECT_NE(reader.LastError().find("too much"), std::string::npos) << reader.LastError();
    EXPECT_EQ(told, 0) << "refused before the first entry";
    EXPECT_TRUE(fs::is_empty(out));
}

// An entry that is refused, or fails while it is written, leaves no folder of its name behind:
// the whole name is checked before its first folder is made. ExtractAll refuses the names
// before it writes any entry.
TEST(ZipReader, RefusedEntryLeavesNoFolder) {
    std::string deepName;
    // 2100 "a/" parts give 4200 bytes, plus the 8 of "deep.txt": 4208, past Linux's PATH_MAX of
    // 4096.
    for (int i = 0; i < 2100; ++i) deepName += "a/";
    deepName += "deep.txt";
    ASSERT_EQ(deepName.size(), 4208u);
    // 300 bytes is past the 255 bytes most Linux file systems allow in one name.
    const std::string longPart(300, 'n');
    const std::string damagedName = "sub/deeper/p.bin";
    struct Case {
        std::string name;
        bool refusedUpFront;  // by its name, before any entry of the archive is written
    } cases[] = {
        {deepName, true},
        {"x/y/" + longPart + "/f.txt", true},
        {"x/y/" + longPart, true},
        {damagedName, false},
    };
    const std::string folder = MakeTempFolder("zipdeep");
    for (const Case& c : cases) {
        const std::string archive = folder + "/refused.zip";
        if (c.refusedUpFront) {
            // "0fine.txt" is stored first: nothing of the archive is written before the refusal.
            WriteRawArchive(archive, {{"0fine.txt", "fine"}, {c.name, "deep"}});
        } else {
            // Noise keeps the data from shrinking much, so offset 100 of the data lies inside the
            // file.
            WriteRawArchive(archive, {{c.name, NoiseBytes(10000, 3)}});
            std::string bytes = ReadFile(archive);
            // 30 is a local header's fixed size, so after the name the flip lands among the
            // entry's data.
            bytes[30 + c.name.size() + 100] ^= 0x55;  // its data no longer fits its CRC
            ASSERT_TRUE(WriteFile(archive, bytes));
        }
        const std::string out = folder + "/out";
        fs::remove_all(out);
        fs::create_directories(out);
        CZipReader reader;
        ASSERT_TRUE(reader.Open(archive)) << reader.LastError();
        // The damaged case fails only while writing, after its folders sub and sub/deeper would be
        // made; out must still be empty.
        EXPECT_FALSE(reader.ExtractAll(out)) << c.name.size();
        EXPECT_FALSE(reader.LastError().empty());
        EXPECT_TRUE(fs::is_empty(out)) << "ExtractAll, name of " << c.name.size() << " bytes";
        // FindEntry finds the refused entry by its exact name, so ExtractEntry is tried on the
        // same entry alone.
        EXPECT_FALSE(reader.ExtractEntry(reader.FindEntry(c.name), out)) << c.name.size();
        EXPECT_TRUE(fs::is_empty(out)) << "ExtractEntry, name of " << c.name.size() << " bytes";
    }
}

// Archives are opened as regular files only: a pipe under an archive's name would block.
TEST(ZipReader, RefusesWhatIsNoRegularFile) {
    const std::string folder = MakeTempFolder("zipfifo");
    // 0600 lets the owner read and write the fifo.
    ASSERT_EQ(mkfifo((folder + "/album.zip").c_str(), 0600), 0);
    CZipReader reader;
    EXPECT_FALSE(reader.Open(folder + "/album.zip"));
    // A folder is no regular file either.
    EXPECT_FALSE(reader.Open(folder));
}

// A player unpacks an album into a folder only its user may enter: what it unpacks there is the
// user's alone too. Elsewhere the entries get the usual modes.
TEST(ZipReader, WhatIsUnpackedIntoAPrivateFolderIsPrivate) {
    // Fixes the umask so the shared case's modes come out the same on every machine.
    const testenv::ScopedUmask usual(022);
    const std::string folder = MakeTempFolder("zipprivate");
    const std::string archive = folder + "/a.zip";
    WriteRawArchive(archive, {{"pages/deep/photo.jpg", "P"}, {"list.dat", "L"}});
    // Reads the mode of a path through its links.
    const auto mode = [](const std::string& path) { return fs::status(path).permissions(); };
    const struct {
        const char* out;
        fs::perms folderMode, madeFolders, madeFiles;
    } cases[] = {
        {"private", fs::perms::owner_all, fs::perms::owner_all, fs::perms(0600)},
        {"shared", fs::perms(0755), fs::perms(0755), fs::perms(0644)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const std::string out = folder + "/" + c.out;
        fs::create_directories(out);
        // Set after creation, so the folder's own mode does not depend on the umask.
        fs::permissions(out, c.folderMode);
        CZipReader reader;
        ASSERT_TRUE(reader.Open(archive));
        // The shared case expects the modes a 022 umask leaves of 0777 and 0666, and the private
        // case expects what only the owner may use.
        ASSERT_TRUE(reader.ExtractAll(out));
        for (const char* made : {"pages", "pages/deep"})
            EXPECT_EQ(mode(out + "/" + made), c.madeFolders) << made;
        for (const char* made : {"pages/deep/photo.jpg", "list.dat"})
            EXPECT_EQ(mode(out + "/" + made), c.madeFiles) << made;
    }
}
