/*
 * Drives AlbumPackageBuildThread end to end over a temporary program folder and album. It then
 * opens what was written the way a player does: the package directory first, then the album ZIP
 * extracted from it, then single entries. The fixture writes a package list, a settings file, a
 * skin archive, the zelcab player and fixed pages, plus a job whose file list puts the fixed
 * program files before three album pages. Each test changes that job or those files before calling
 * Run. SetUp points the program folder at the temp folder and TearDown clears it again. A last
 * test checks the helpers that choose list names, players, skin lines and e-mail sizes.
 */
#include "core/files/MessageSink.h"
#include "core/files/DescriptorIo.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPackageLanguage.h"
#include "core/formats/SkinArchive.h"
#include "core/formats/ZipReader.h"
#include "core/formats/ZipWriter.h"
#include "create/OutputJob.h"
#include "create/PackageBuildWorker.h"
#include "platform/Paths.h"
#include "tests/common/PretendProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/TiffFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fcntl.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using testenv::MakeTempFolder;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

// The built program must begin with exactly these bytes; comparisons drop the terminating null
// that sizeof counts.
constexpr char kPlayerBytes[] = "PLAYER-STAND-IN";

class PackageBuildWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        program = MakeTempFolder("program") + "/";
        platform::OverrideProgramFolder(program);
        album = MakeTempFolder("album") + "/";
        // The list has a line with trailing spaces, a blank line and a file that does not exist,
        // to cover trimming, skipping and the one warning a run should give.
        ASSERT_TRUE(WriteFile(program + "qivdata.dat", "selfexe.ini\r\nbkimage/btn.bmp  \r\n\r\nmissing.txt\r\n"));
        ASSERT_TRUE(WriteFile(program + "selfexe.ini", "[settings]"));
        CZipWriter skinZip;
        ASSERT_TRUE(skinZip.Create(program + CSkinArchive::kArchiveName));
        // The bkimage line of the list is found in this skin archive, not in the program folder,
        // where no such file is written.
        ASSERT_TRUE(skinZip.AddBuffer("button", "bkimage/btn.bmp"));
        ASSERT_TRUE(skinZip.Close());
        skin = std::make_unique<CSkinArchive>(program);
        ASSERT_TRUE(skin->OpenSkinArchive());
        ASSERT_TRUE(WriteFile(program + "zelcab", kPlayerBytes));

        // Each fixed file holds its own name, so a packed entry shows which file it came from;
        // exe_bkpg.wma is listed in the job but never written.
        for (const char* fixed : {"exe_inpg.jpg", "exe_cvpg.x9k", "exe_bkpg.x9k", "shiftSnd.wav"})
            ASSERT_TRUE(WriteFile(program + fixed, std::string("fixed ") + fixed));
        // A JPEG photo with its page file, a TIFF packed as it is, and a photo to be converted.
        ASSERT_TRUE(WriteFile(album + "beach.jpg", "jpeg photo"));
        // The job packs beach.x9k, the page file, not beach.jpg, so the archive carries the page's
        // bytes unchanged.
        ASSERT_TRUE(WriteFile(album + "beach.x9k", "page of beach"));
        ASSERT_TRUE(WriteFile(album + "scan.tif", "tiff bytes"));
        // A 1000 by 600 photo, larger than a page, so the build must convert it rather than copy
        // it.
        QImage photo(1000, 600, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        ASSERT_TRUE(photo.save(QString::fromStdString(album + "wide.jpg"), "JPG"));

        // The output path has no extension, and the archive is named $$$tmp inside the program
        // folder; the package entry takes that name.
        job.archivePath = program + "$$$tmp";
        job.outputPath = MakeTempFolder("out") + "/album";
        job.outputType = zel::OutputJob::kAlbumExe;
        job.files = {program + "exe_inpg.jpg", program + "exe_cvpg.x9k", program + "exe_bkpg.wma",
                     program + "exe_bkpg.x9k", program + "shiftSnd.wav",
                     album + "beach.x9k", album + "scan.tif", album + "wide.jpg"};
    }

    void TearDown() override { platform::OverrideProgramFolder(""); }

    // Records every path the builder reports as a progress step and collects warnings in the
    // fixture's sink.
    PackageBuildResult Run() {
        PackageBuildHooks hooks;
        hooks.progressStep = [this](const std::string& path) { steps.push_back(path); };
        return AlbumPackageBuildThread(job, *skin, warnings, hooks);
    }

    // The entries of the album archive inside the built program, in order.
    std::vector<std::string> ArchiveEntries(const std::string& extracted) {
        CZipReader reader;
        EXPECT_TRUE(reader.Open(extracted));
        std::vector<std::string> names;
        // Index order of the ZIP entries is the order the builder packed them in.
        for (int64_t i = 0; i < reader.EntryCount(); ++i) names.push_back(reader.EntryName(i));
        return names;
    }

    // Failure to open or read is reported by EXPECT, not ASSERT, so a missing entry comes back as
    // an empty string and the caller's comparison fails.
    std::string ReadEntry(const std::string& archive, const std::string& name) {
        CZipReader reader;
        EXPECT_TRUE(reader.Open(archive));
        std::string bytes;
        EXPECT_TRUE(reader.ReadEntry(reader.FindEntry(name), bytes));
        return bytes;
    }

    std::string program, album;
    std::unique_ptr<CSkinArchive> skin;
    zel::OutputJob job;
    CCollectingSink warnings;
    std::vector<std::string> steps;
};

TEST_F(PackageBuildWorkerTest, BuildsThePlayerWithTheAlbumArchiveInPackOrder) {
    const PackageBuildResult result = Run();
    ASSERT_EQ(result.outcome, PackageBuildOutcome::Built);
    EXPECT_EQ(result.buildCode, kAlbumPackageDone);
    // Three pages: beach.x9k, scan.tif and wide.jpg; the fixed program files do not count.
    EXPECT_EQ(result.pagesPacked, 3);

    CAlbumPackage package;
    ASSERT_EQ(package.ReadDirectory(job.outputPath), kAlbumPackageDone);
    // Without a password the package holds the album archive alone.
    ASSERT_EQ(package.Count(), 1);
    EXPECT_EQ(package.Entry(0).GetName(), "$$$tmp");
    EXPECT_EQ(ReadFile(job.outputPath).substr(0, sizeof(kPlayerBytes) - 1), kPlayerBytes);
    const std::string unpacked = MakeTempFolder("unpacked");
    ASSERT_EQ(package.ExtractEntryFrom(job.outputPath, 0, unpacked), kAlbumPackageDone);
    const std::string archive = unpacked + "/$$$tmp";

    // No music in this album: exe_bkpg.wma is simply not there.
    EXPECT_EQ(ArchiveEntries(archive),
              (std::vector<std::string>{"selfexe.ini", "bkimage/btn.bmp", "exe_inpg.jpg", "exe_cvpg.x9k",
                                        "exe_bkpg.x9k", "shiftSnd.wav", "beach.x9k", "scan.tif", "wide.jpg",
                                        "userdata.dat"}));
    // userdata.dat, packed last, lists only the album pages, in job order with CRLF endings.
    EXPECT_EQ(ReadEntry(archive, "userdata.dat"), "beach.x9k\r\nscan.tif\r\nwide.jpg\r\n");
    EXPECT_EQ(ReadEntry(archive, "beach.x9k"), "page of beach");
    EXPECT_EQ(ReadEntry(archive, "scan.tif"), "tiff bytes");
    // The converted wide.jpg is expected 728 wide with its height within 546; 1000 by 600 scaled
    // to 728 wide comes to about 437 high.
    QImage converted;
    ASSERT_TRUE(converted.loadFromData(QByteArray::fromStdString(ReadEntry(archive, "wide.jpg"))));
    EXPECT_EQ(converted.width(), 728);
    EXPECT_LE(converted.height(), 546);

    // Only the missing list file is reported; the run's leftovers are gone.
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"Fail to compress: \n\nmissing.txt\n\n"});
    // No userdata.dat is left in the program folder after the run.
    EXPECT_FALSE(fs::exists(program + "userdata.dat"));
    // A fresh temp folder locates the temp root, where no run folder whose name contains zeltmp0
    // may remain.
    std::string temp = MakeTempFolder("probe");
    for (const auto& item : fs::directory_iterator(fs::path(temp).parent_path()))
        EXPECT_EQ(item.path().filename().string().find("zeltmp0"), std::string::npos);
    EXPECT_FALSE(steps.empty());
}

TEST_F(PackageBuildWorkerTest, ProtectedAlbumPutsThePasswordFileFirstAndEncryptsTheArchive) {
    job.passwordFilePath = program + "qivpass.dat";
    job.archivePassword = "secret-pass";
    ASSERT_TRUE(WriteFile(job.passwordFilePath, "password record"));
    ASSERT_EQ(Run().buildCode, kAlbumPackageDone);
    CAlbumPackage package;
    ASSERT_EQ(package.ReadDirectory(job.outputPath), kAlbumPackageDone);
    // With a password file the package holds two entries, the password record before the archive.
    ASSERT_EQ(package.Count(), 2);
    EXPECT_EQ(package.Entry(0).GetName(), "qivpass.dat");
    EXPECT_EQ(package.Entry(1).GetName(), "$$$tmp");

    // Every entry is encrypted: without the password nothing reads, with it the page does.
    const std::string unpacked = MakeTempFolder("unpacked");
    ASSERT_EQ(package.ExtractEntryFrom(job.outputPath, 1, unpacked), kAlbumPackageDone);
    CZipReader reader;
    ASSERT_TRUE(reader.Open(unpacked + "/$$$tmp"));
    // Every entry of the archive, the settings and fixed files included, must be encrypted.
    for (int64_t i = 0; i < reader.EntryCount(); ++i) EXPECT_TRUE(reader.IsEncryptedEntry(i)) << i;
    std::string bytes;
    // Reading fails with no password and with a wrong one, and succeeds only with the job's
    // archivePassword.
    EXPECT_FALSE(reader.ReadEntry(reader.FindEntry("beach.x9k"), bytes));
    ASSERT_TRUE(reader.SetPassword("wrong-pass"));
    EXPECT_FALSE(reader.ReadEntry(reader.FindEntry("beach.x9k"), bytes));
    ASSERT_TRUE(reader.SetPassword("secret-pass"));
    ASSERT_TRUE(reader.ReadEntry(reader.FindEntry("beach.x9k"), bytes));
    EXPECT_EQ(bytes, "page of beach");
}

// The archive of a protected album is enciphered, but the words its player needs before the
// password is typed must be readable: the language file and its langid go in the clear right
// behind the player. The package reads as it always has, password record first, and the archive
// still carries the language file.
TEST_F(PackageBuildWorkerTest, TheAlbumsLanguageTravelsInTheClearBehindThePlayer) {
    // A pretend ELF program as player; its size is the lower bound for where the package entries
    // may start.
    const std::string player = testenv::PretendElfProgram();
    ASSERT_TRUE(WriteFile(program + "zelcab", player));
    // The langid in the settings file is expected back as the language block's id.
    ASSERT_TRUE(WriteFile(program + "selfexe.ini", "[attrib]\r\nlangid=de\r\n"));
    const std::string language = "language\tde\n62600\tPasswortgesch\xc3\xbctztes Album \xc3\xb6" "ffnen\n";
    job.languageFile = program + "zelcab.lang";
    ASSERT_TRUE(WriteFile(job.languageFile, language));
    job.passwordFilePath = program + "qivpass.dat";
    job.archivePassword = "secret-pass";
    ASSERT_TRUE(WriteFile(job.passwordFilePath, "password record"));
    ASSERT_EQ(Run().buildCode, kAlbumPackageDone);

    // The language is read straight from the output file, with no password and without extracting
    // any entry.
    CUniqueFd output(open(job.outputPath.c_str(), O_RDONLY | O_CLOEXEC));
    const std::optional<AlbumPackageLanguage> outside = ReadAlbumPackageLanguage(output.Get());
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(outside->id, "de");
    EXPECT_EQ(outside->text, language);

    CAlbumPackage package;
    ASSERT_EQ(package.ReadDirectory(job.outputPath), kAlbumPackageDone);
    ASSERT_EQ(package.Count(), 2);
    // The first entry starts past the player, leaving room for the language block between them.
    EXPECT_GT(package.Entry(0).offset, player.size()) << "the block lies between the player and the entries";
    const std::string unpacked = MakeTempFolder("unpacked");
    ASSERT_EQ(package.ExtractEntryFrom(job.outputPath, 0, unpacked), kAlbumPackageDone);
    EXPECT_EQ(ReadFile(unpacked + "/qivpass.dat"), "password record");
    ASSERT_EQ(package.ExtractEntryFrom(job.outputPath, 1, unpacked), kAlbumPackageDone);
    CZipReader reader;
    ASSERT_TRUE(reader.Open(unpacked + "/$$$tmp"));
    ASSERT_TRUE(reader.SetPassword("secret-pass"));
    std::string inside;
    // The archive is opened with the password and must still carry the language file, under the
    // file name job.languageFile points to.
    ASSERT_TRUE(reader.ReadEntry(reader.FindEntry("zelcab.lang"), inside));
    EXPECT_EQ(inside, language);
}

TEST_F(PackageBuildWorkerTest, MissingFixedPageIsLeftOutSilently) {
    // Without exe_bkpg.x9k the build still succeeds, the other fixed page is still packed, and no
    // warning is added for it.
    fs::remove(program + "exe_bkpg.x9k");
    ASSERT_EQ(Run().outcome, PackageBuildOutcome::Built);
    CAlbumPackage package;
    ASSERT_EQ(package.ReadDirectory(job.outputPath), kAlbumPackageDone);
    const std::string unpacked = MakeTempFolder("unpacked");
    ASSERT_EQ(package.ExtractEntryFrom(job.outputPath, 0, unpacked), kAlbumPackageDone);
    CZipReader reader;
    ASSERT_TRUE(reader.Open(unpacked + "/$$$tmp"));
    EXPECT_EQ(reader.FindEntry("exe_bkpg.x9k"), -1);
    EXPECT_GE(reader.FindEntry("exe_cvpg.x9k"), 0);
    EXPECT_EQ(warnings.Messages().size(), 1u);  // still only missing.txt
}

TEST_F(PackageBuildWorkerTest, FailedRunsWriteNoOutput) {
    struct Case {
        const char* removed;
        int outputType;
        PackageBuildOutcome outcome;
        int buildCode;
    };
    // An empty removed name removes nothing; the screen saver fails before any package list or
    // player is read, as it has no album player. Without zelcab the archive still builds, so the
    // outcome is Built and only buildCode reports the failed copy.
    for (const Case& c : {Case{"qivdata.dat", zel::OutputJob::kAlbumExe, PackageBuildOutcome::NoPackageList, 0},
                          Case{"zelcab", zel::OutputJob::kAlbumExe, PackageBuildOutcome::Built,
                               kAlbumPackageCopyFailed},
                          // The screen saver has no album player.
                          Case{"", zel::OutputJob::kScreenSaver, PackageBuildOutcome::NoPlayer, 0}}) {
        SCOPED_TRACE(c.removed);
        // SetUp runs again for each case, giving new temp folders and a fresh job and skin, so a
        // file removed in one case is back for the next.
        SetUp();
        if (*c.removed) fs::remove(program + c.removed);
        job.outputType = c.outputType;
        const PackageBuildResult result = Run();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.buildCode, c.buildCode);
        // None of the failures may leave an output program or a userdata.dat in the program
        // folder.
        EXPECT_FALSE(fs::exists(job.outputPath));
        EXPECT_FALSE(fs::exists(program + "userdata.dat"));
    }
}

// A full disk is said before the program is written, by the drive's name; the old one stays.
TEST_F(PackageBuildWorkerTest, AFullDestinationIsSaidBeforeTheProgramIsWritten) {
    ASSERT_TRUE(WriteFile(job.outputPath, "the old album program"));
    PackageBuildHooks hooks;
    std::string asked;
    // The free-space hook reports only 4096 bytes and records which path it was asked about; the
    // builder must ask about the output path itself.
    hooks.freeBytes = [&asked](const std::string& destination) -> uint64_t {
        asked = destination;
        return 4096;
    };
    const PackageBuildResult result = AlbumPackageBuildThread(job, *skin, warnings, hooks);
    EXPECT_EQ(result.outcome, PackageBuildOutcome::NoRoom);
    EXPECT_EQ(asked, job.outputPath);
    EXPECT_NE(result.reason.find("is not enough!"), std::string::npos) << result.reason;
    // The refusal comes before any write, so the old program at the output path is untouched.
    EXPECT_EQ(ReadFile(job.outputPath), "the old album program");
}

// The room asked before a run starts counts what the program surely holds, never more: a disk
// refused with it could not have held the program the run would have built.
TEST_F(PackageBuildWorkerTest, TheRoomAskedBeforeTheRunIsNeverMoreThanTheProgramTakes) {
    std::string noise(300 * 1024, '\0');
    // Fills the page with bytes from a multiplicative formula so that packing hardly shrinks it.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    ASSERT_TRUE(WriteFile(album + "beach.x9k", noise));  // a page that hardly shrinks when packed
    // A busy full-size photo saved at quality 100 is large on disk but small once scaled, so an
    // estimate that counted its file size would exceed the built program.
    QImage camera(2400, 1800, QImage::Format_RGB32);      // a camera photo, scaled down when packed
    for (int y = 0; y < camera.height(); ++y)
        for (int x = 0; x < camera.width(); ++x) camera.setPixel(x, y, qRgb(x * 7 ^ y * 13, x * y, x + y * 3));
    ASSERT_TRUE(camera.save(QString::fromStdString(album + "wide.jpg"), "JPG", 100));
    for (int type : {zel::OutputJob::kAlbumExe, zel::OutputJob::kAutorunCd}) {
        SCOPED_TRACE(type);
        job.outputType = type;
        const uint64_t least = AlbumProgramLeastBytes(type, job.files);
        ASSERT_EQ(Run().outcome, PackageBuildOutcome::Built);
        // The estimate may exceed the built program by at most 64 KiB, yet must count the player
        // and at least half the 300 KiB page.
        EXPECT_LE(least, fs::file_size(job.outputPath) + 64 * 1024);
        EXPECT_GE(least, sizeof(kPlayerBytes) - 1 + noise.size() / 2) << "the page is not counted";
        fs::remove(job.outputPath);
    }
}

TEST_F(PackageBuildWorkerTest, EmailAlbumPacksConvertedPagesAndSizedSkin) {
    // The e-mail album reads minidata.dat and miniexe.ini and plays with pocketreel instead of the
    // zelcab files.
    ASSERT_TRUE(WriteFile(program + "minidata.dat", "miniexe.ini\r\nbkimage/bkbody1.bmp\r\n"));
    ASSERT_TRUE(WriteFile(program + "miniexe.ini", "[mini]"));
    ASSERT_TRUE(WriteFile(program + "pocketreel", kPlayerBytes));
    QImage body(726, 500, QImage::Format_RGB32);
    body.fill(Qt::gray);
    const std::string bodyPath = album + "body.bmp";
    ASSERT_TRUE(body.save(QString::fromStdString(bodyPath), "BMP"));
    // The skin archive is closed and rewritten with a 726 by 500 body image and two flip files,
    // then opened again.
    skin->CloseSkinArchive();
    CZipWriter skinZip;
    ASSERT_TRUE(skinZip.Create(program + CSkinArchive::kArchiveName));
    ASSERT_TRUE(skinZip.AddFile(bodyPath, "bkimage/bkbody1.bmp"));
    ASSERT_TRUE(skinZip.AddBuffer("flip one", "flip/qiv321.ini"));
    ASSERT_TRUE(skinZip.AddBuffer("flip two", "flip/qiv322.ini"));
    ASSERT_TRUE(skinZip.Close());
    ASSERT_TRUE(skin->OpenSkinArchive());
    QImage page(2000, 1500, QImage::Format_RGB32);
    page.fill(Qt::darkRed);
    // The page file here is a 2000 by 1500 JPEG and scan.tif a real 800 by 600 TIFF, so both are
    // converted.
    ASSERT_TRUE(page.save(QString::fromStdString(album + "beach.x9k"), "JPG"));
    ASSERT_TRUE(tifffixture::WriteRgbTiff(album + "scan.tif", 800, 600));

    job.outputType = zel::OutputJob::kEmailAlbum;
    job.photoWidth = 395;
    job.photoHeight = 297;
    job.quality = 80;
    // With effect 3 and speed 2 the archive is expected to hold the flip files named from those
    // digits, qiv321 and qiv322.
    job.effect = 3;
    job.speed = 2;
    const PackageBuildResult result = Run();
    ASSERT_EQ(result.outcome, PackageBuildOutcome::Built);
    ASSERT_EQ(result.buildCode, kAlbumPackageDone);
    CAlbumPackage package;
    ASSERT_EQ(package.ReadDirectory(job.outputPath), kAlbumPackageDone);
    const std::string unpacked = MakeTempFolder("unpacked");
    ASSERT_EQ(package.ExtractEntryFrom(job.outputPath, 0, unpacked), kAlbumPackageDone);
    const std::string archive = unpacked + "/$$$tmp";

    EXPECT_EQ(ArchiveEntries(archive),
              (std::vector<std::string>{"miniexe.ini", "bkimage/bkbody1.bmp", "flip/qiv321.ini", "flip/qiv322.ini",
                                        "exe_inpg.jpg", "exe_cvpg.x9k", "exe_bkpg.x9k", "shiftSnd.wav",
                                        "beach.x9k", "scan.tif", "wide.jpg", "userdata.dat"}));
    EXPECT_TRUE(warnings.Messages().empty());
    struct Expected {
        const char* entry;
        const char* format;
        int maxWidth, maxHeight;
    };
    // Each image must fit its box and touch one side of it. The body (726 by 500) is expected 540
    // wide, and the page (2000 by 1500) 340 high, about 453 wide. scan.tif (800 by 600) is
    // expected 395 wide, about 296 high, and wide.jpg (1000 by 600) 395 wide, about 237 high.
    for (const Expected& e : {Expected{"bkimage/bkbody1.bmp", "BMP", 540, 406}, Expected{"beach.x9k", "JPG", 531, 340},
                              Expected{"scan.tif", "JPG", 395, 297}, Expected{"wide.jpg", "JPG", 395, 297}}) {
        SCOPED_TRACE(e.entry);
        QImage image;
        ASSERT_TRUE(image.loadFromData(QByteArray::fromStdString(ReadEntry(archive, e.entry)), e.format));
        EXPECT_LE(image.width(), e.maxWidth);
        EXPECT_LE(image.height(), e.maxHeight);
        EXPECT_TRUE(image.width() == e.maxWidth || image.height() == e.maxHeight);
    }
    EXPECT_EQ(ReadEntry(archive, "userdata.dat"), "beach.x9k\r\nscan.tif\r\nwide.jpg\r\n");
}

TEST(PackageBuildDecisions, ListsPlayersLinesAndSizes) {
    // Both album programs share qivdata.dat, while the e-mail album has its own list.
    EXPECT_STREQ(PackageListName(zel::OutputJob::kEmailAlbum), "minidata.dat");
    EXPECT_STREQ(PackageListName(zel::OutputJob::kAlbumExe), "qivdata.dat");
    EXPECT_STREQ(PackageListName(zel::OutputJob::kAutorunCd), "qivdata.dat");
    EXPECT_EQ(PlayerProgramName(zel::OutputJob::kAlbumExe), "ZELCab.exe");
    EXPECT_EQ(PlayerProgramName(zel::OutputJob::kEmailAlbum), "Pocketreel.exe");
    EXPECT_EQ(PlayerProgramName(zel::OutputJob::kScreenSaver), std::nullopt);

    // A skin line starts with bkimage, flip or PocketReel, in any case and with either slash;
    // bkimage later in the path does not count.
    for (const char* line : {"bkimage/btn.bmp", "BKImage\\x.bmp", "flip/qiv111.ini", "PocketReel/a.bmp"})
        EXPECT_TRUE(IsSkinListLine(line)) << line;
    for (const char* line : {"selfexe.ini", "pocketreel.exe", "images/bkimage.bmp"})
        EXPECT_FALSE(IsSkinListLine(line)) << line;
    EXPECT_EQ(TrimPackageListLine("selfexe.ini \t\r\n"), "selfexe.ini");

    // The page width follows 395 * 979 / 728, which is 531, the width box used for beach.x9k
    // above, and the page height must be even.
    const EmailPackageSizes sizes = EmailPackageSizesFor(395, 297);
    EXPECT_EQ(sizes.bodyWidth, 540);
    EXPECT_EQ(sizes.bodyHeight, 406);
    EXPECT_EQ(sizes.pageWidth, 395 * 979 / 728);
    EXPECT_EQ(sizes.pageHeight % 2, 0);
    EXPECT_EQ(FlipParameterEntry(3, 2, 1), "flip/qiv321.ini");
}

}  // namespace
