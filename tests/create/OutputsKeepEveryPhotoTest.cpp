// Every output that packs an album carries every photo of it: two photos whose names differ only
// in case ("Pic.jpg" beside "pic.jpg", two files on Linux) are two entries, and what reads the
// archive afterwards (the players' page list, an unzip of the backup) finds each by its own name.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <functional>

#include "core/files/MessageSink.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/PageList.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "core/formats/SkinArchive.h"
#include "core/formats/ZipReader.h"
#include "core/formats/ZipWriter.h"
#include "create/BackupZip.h"
#include "create/EmailAlbumOutput.h"
#include "create/OutputJob.h"
#include "create/PackageBuildWorker.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "tests/create/SolidPhoto.h"

namespace fs = std::filesystem;
using testenv::MakeTempFolder;
using testenv::WriteFile;

namespace {

// Written as both player files in SetUp, so every output type built below finds a player to put in
// front of its album archive.
constexpr char kPlayerStandIn[] = "PLAYER-STAND-IN";

// The photo of each name, by its colour (the album programs carry converted copies).
const std::vector<std::pair<std::string, QColor>> kCasePhotos = {{"Pic.jpg", Qt::red}, {"pic.jpg", Qt::blue}};

// Loads the page and samples its centre pixel, so a border or edge artefact cannot decide the
// answer. Only red and blue are compared, each within 40, because the album programs carry
// re-encoded JPEG copies whose values drift. Red (255,0,0) against blue (0,0,255) differs by 255
// in both channels, so a page that shows the other photo fails. A page that does not load also
// fails.
bool PageShowsColour(const std::string& path, QColor colour) {
    QImage image;
    if (!image.load(QString::fromStdString(path)))
        return false;
    const QColor seen = image.pixelColor(image.width() / 2, image.height() / 2);
    return std::abs(seen.red() - colour.red()) < 40 && std::abs(seen.blue() - colour.blue()) < 40;
}

// Builds a program folder the album builder can read (package lists, settings files, players, a
// skin archive) and an album folder holding the two photos whose names differ only in case.
class OutputsKeepEveryPhoto : public testing::Test {
protected:
    void SetUp() override {
        program = MakeTempFolder("program") + "/";
        platform::OverrideProgramFolder(program);
        // Each package list names only its settings file, with CRLF line endings; the fixed pages
        // listed in the job are not written here and are simply left out of the archive.
        ASSERT_TRUE(WriteFile(program + "qivdata.dat", "selfexe.ini\r\n"));
        ASSERT_TRUE(WriteFile(program + "minidata.dat", "miniexe.ini\r\n"));
        ASSERT_TRUE(WriteFile(program + "selfexe.ini", "[attrib]"));
        ASSERT_TRUE(WriteFile(program + "miniexe.ini", "[attrib]"));
        for (const char* player : {"zelcab", "pocketreel"})
            ASSERT_TRUE(WriteFile(program + player, kPlayerStandIn));
        // The skin archive needs at least one entry to be opened; OpenSkinArchive must succeed
        // before any build reads from it.
        CZipWriter skinZip;
        ASSERT_TRUE(skinZip.Create(program + CSkinArchive::kArchiveName));
        ASSERT_TRUE(skinZip.AddBuffer("flip", "flip/qiv001.ini"));
        ASSERT_TRUE(skinZip.Close());
        skin = std::make_unique<CSkinArchive>(program);
        ASSERT_TRUE(skin->OpenSkinArchive());

        album = MakeTempFolder("organizer") + "/Trip";
        fs::create_directories(album);
        for (const auto& [name, colour] : kCasePhotos)
            createtest::SavePicture(album + "/" + name, 320, 240, colour);
        // On a file system that ignores case the second save would overwrite the first and leave
        // one file, so the test stops here instead of passing for the wrong reason.
        ASSERT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 2);
    }

    // Clears the program folder override so later tests do not read this run's temporary folder.
    void TearDown() override { platform::OverrideProgramFolder(""); }

    // Builds one self-playing album of the photos and answers its extracted archive's folder.
    std::string BuildAlbumProgram(int outputType) {
        // Each call gets a fresh run folder, so the album program, the e-mail ZIP and the mail
        // folder of one output never mix with another's.
        zel::OutputJob job;
        const std::string run = MakeTempFolder("run");
        job.archivePath = run + "/$$$tmp";
        job.outputPath = run + "/album.exe";
        job.outputType = outputType;
        // The photos are packed at this size and quality for every output type.
        job.photoWidth = 395;
        job.photoHeight = 297;
        job.quality = 80;
        // These fixed files do not exist in this program folder; missing fixed files are left out
        // without a warning, so only the two photos count as pages.
        job.files = {program + "exe_inpg.jpg", program + "exe_cvpg.x9k", program + "exe_bkpg.wma",
                     program + "exe_bkpg.x9k", program + "shiftSnd.wav"};
        for (const auto& photo : kCasePhotos)
            job.files.push_back(album + "/" + photo.first);
        CCollectingSink warnings;
        const PackageBuildResult result = AlbumPackageBuildThread(job, *skin, warnings);
        EXPECT_EQ(result.buildCode, kAlbumPackageDone);
        EXPECT_EQ(result.pagesPacked, 2);
        // This local shadows the program member; it holds the path of the program to open, which
        // for the e-mail album is the copy unpacked from the mail ZIP.
        std::string program = job.outputPath;
        if (outputType == zel::OutputJob::kEmailAlbum) {
            // The mail carries the program in a ZIP; the recipient unpacks it first.
            const std::string zipPath = run + "/Email_Album.zip";
            EXPECT_TRUE(WriteEmailAlbumZip(job.outputPath, zipPath));
            CZipReader mail;
            EXPECT_TRUE(mail.Open(zipPath));
            fs::create_directories(run + "/mail");
            EXPECT_TRUE(mail.ExtractAll(run + "/mail"));
            program = run + "/mail/" + kEmailProgramName;
        }
        CAlbumPackage package;
        // The archive is taken from the last package entry, the position it holds whether or not a
        // password record comes before it.
        EXPECT_EQ(package.ReadDirectory(program), kAlbumPackageDone);
        const std::string unpacked = MakeTempFolder("unpacked");
        EXPECT_EQ(package.ExtractEntryFrom(program, package.Count() - 1, unpacked), kAlbumPackageDone);
        // As the player does: the archive into its folder, then the pages by the page list.
        CZipReader archive;
        // As the player does, the archive is extracted into a zeltmp00 folder; ExtractAll must
        // write both case-differing names, and its LastError is printed if it does not.
        EXPECT_TRUE(archive.Open(unpacked + "/$$$tmp"));
        const std::string played = unpacked + "/zeltmp00";
        fs::create_directories(played);
        EXPECT_TRUE(archive.ExtractAll(played)) << archive.LastError();
        return played;
    }

    // The program folder with trailing slash and the album folder Trip; both are set in SetUp and
    // shared by every output checked below.
    std::string program, album;
    std::unique_ptr<CSkinArchive> skin;
};

}  // namespace

// Each output is one named check, so one test covers the backup and all three album programs
// against the same two photos.
TEST_F(OutputsKeepEveryPhoto, NamesDifferingOnlyInCaseReachEveryArchive) {
    struct Output {
        const char* name;
        std::function<void()> check;
    };
    // Reads the page list of the played archive and expects both names in photo order. It then
    // resolves them to files and checks each page's colour by index against kCasePhotos, so two
    // entries that hold the same photo fail.
    const auto checkPlayed = [this](int outputType) {
        const std::string played = BuildAlbumProgram(outputType);
        const std::optional<PageListContents> list = ReadPageList(played + "/" + kPageListFile);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->names, (std::vector<std::string>{"Pic.jpg", "pic.jpg"}));
        const std::vector<std::string> pages = PageListPaths(played + "/", *list);
        ASSERT_EQ(pages.size(), kCasePhotos.size());
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(PageShowsColour(pages[i], kCasePhotos[i].second)) << pages[i];
    };
    // The backup ZIP must hold exactly two entries, which unpack below a Trip folder named after
    // the album and are byte for byte the originals.
    const Output outputs[] = {
        {"album backup",
         [this] {
             const std::string zipPath = MakeTempFolder("backup") + "/Trip.zip";
             const BackupZipResult result = BackupZipThread({album, zipPath, {}, {}});
             EXPECT_TRUE(result.written);
             EXPECT_TRUE(result.failed.empty());
             CZipReader reader;
             ASSERT_TRUE(reader.Open(zipPath));
             EXPECT_EQ(reader.EntryCount(), 2);
             const std::string out = MakeTempFolder("restored");
             ASSERT_TRUE(reader.ExtractAll(out));
             for (const auto& [name, colour] : kCasePhotos)
                 EXPECT_EQ(testenv::ReadFile(out + "/Trip/" + name), testenv::ReadFile(album + "/" + name)) << name;
         }},
        {"album program", [&] { checkPlayed(zel::OutputJob::kAlbumExe); }},
        {"autorun CD", [&] { checkPlayed(zel::OutputJob::kAutorunCd); }},
        {"e-mail album", [&] { checkPlayed(zel::OutputJob::kEmailAlbum); }},
    };
    // SCOPED_TRACE labels every failure with the output's name; the checks run in array order over
    // one fixture.
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.name);
        output.check();
    }
}
