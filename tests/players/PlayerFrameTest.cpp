/*
 * Drives player::CMainFrame through whole album programs made by the fixture. OnCreate reads the
 * package appended to the program, unpacks it into a zeltmp0 folder behind the progress window,
 * reads the album's settings and sizes the window for the player kind; destroying the frame
 * removes that folder. Damaged packages must end OnCreate with false, the damaged-album box and a
 * failure exit code, leaving no folder. Clamped settings, folders of killed players,
 * password-protected archives and missing cover pages are covered too, with message boxes
 * collected in boxes as caption|text strings.
 */
#include "players/PlayerFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "albumview/ZELDoc.h"
#include "core/files/TempFolder.h"
#include "core/formats/ZipWriter.h"
#include "players/ExtractionFolder.h"
#include "players/ExtractionJob.h"
#include "players/PlayerProcessingDlg.h"
#include "tests/common/PretendProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/players/AlbumFixture.h"

namespace fs = std::filesystem;
using namespace playertest;

namespace {

class PlayerFrameTest : public PlayerAlbumTest {
protected:
    // Every temp-folder entry whose name starts with zeltmp0; rfind at position 0 is a prefix
    // test.
    std::vector<std::string> ExtractionFolders() {
        std::string temp;
        EXPECT_TRUE(GetTempFolder(temp));
        std::vector<std::string> found;
        for (const auto& item : fs::directory_iterator(temp))
            if (item.path().filename().string().rfind("zeltmp0", 0) == 0) found.push_back(item.path().string());
        return found;
    }
};

TEST_F(PlayerFrameTest, BothPlayersPlayAPackageWrittenByHand) {
    // interval, nffect and photowidth come back as GetInterval 3, GetFlipEffect 2 and a window
    // sized for photo width 395.
    const std::string program =
        AlbumProgram(PlayableAlbum("[attrib]\r\ninterval=3\r\nnffect=2\r\nphotowidth=395\r\n"));
    // A player on the recipient's machine never makes the suite's settings store there.
    const char* store = std::getenv("MNEMORA_REGISTRY");
    // Only a store that did not exist before the run is checked for at the end.
    const bool storeBefore = store && fs::exists(store);
    struct Case {
        PlayerKind kind;
        int width, height;
    };
    // 800 by 571 and 549 by 383 are the sizes the size rule gives each player's starting width.
    for (const Case& c : {Case{PlayerKind::Zelcab, 800, 571}, Case{PlayerKind::Pocketreel, 549, 383}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::string extracted;
        {
            // The frame lives only in this block, so the check after it sees the folder once the
            // window is gone.
            CZELDoc document;
            player::CMainFrame frame(c.kind, document, player::PlayerPackage{program});
            ASSERT_TRUE(frame.OnCreate());
            extracted = frame.ExtractFolder();
            EXPECT_EQ(frame.PageList(), (std::vector<std::string>{extracted + "one.jpg", extracted + "two.jpg"}));
            EXPECT_TRUE(fs::exists(extracted + "two.jpg"));
            EXPECT_FALSE(fs::exists(extracted + "$$$tmp")) << "the archive goes once unpacked";
            EXPECT_EQ(frame.GetInterval(), 3);
            EXPECT_EQ(frame.GetFlipEffect(), 2);
            EXPECT_EQ(frame.width(), c.width);
            EXPECT_EQ(frame.height(), c.height);
            EXPECT_NE(frame.View(), nullptr);
        }
        EXPECT_FALSE(fs::exists(extracted)) << "closing removes the album";
    }
    EXPECT_TRUE(boxes.empty());
    if (store && !storeBefore) {
        EXPECT_FALSE(fs::exists(store));
    }
}

// A received album that did not arrive whole (cut short on its way, its end or its directory
// changed) tells the receiver so, before any window of the album, and ends with a failure; it
// unpacks nothing outside its folder and leaves no folder behind. The player as built, with no
// album behind it, ends without a word.
TEST_F(PlayerFrameTest, DamagedAlbumsAreToldAndEndWithAFailure) {
    const std::string archive = work + "/$$$tmp";
    ASSERT_TRUE(WriteAlbumArchive(archive, PlayableAlbum("[attrib]\r\n")));
    const std::string good = testenv::ReadFile(AlbumProgram(PlayableAlbum("[attrib]\r\n")));
    std::string wrongMarker = good;
    // Keeps the length but changes the last three bytes, the tail of the end marker.
    wrongMarker.replace(wrongMarker.size() - 3, 3, "XX!");
    // The directory's last record ends with the name "$$$tmp" and its length, before the count
    // and the marker; the entry's size stands before the name.
    std::string fourGiB = good;
    // The offsets follow the layout in the comment above and land on the entry's size field, which
    // is overwritten with all ones.
    fourGiB.replace(fourGiB.size() - 10 - 4 - 4 - 6 - 4, 4, "\xff\xff\xff\xff");
    const std::string outside = work + "/evil";
    struct Case {
        const char* what;
        std::string bytes;
        bool told;
    };
    // Every damaged form is told with the damaged-album box; only the player as built, a program
    // with no package, ends with exit code 0 and no box.
    const std::vector<Case> cases = {
        {"cut short at its end", good.substr(0, good.size() - 7), true},
        {"cut short in its middle", good.substr(0, good.size() / 2), true},
        {"wrong end marker", wrongMarker, true},
        {"entry name leaving the folder",
         testenv::ReadFile(CraftPackage(work + "/escape.exe", {{"../evil", "planted"}})), true},
        {"archive under another name",
         testenv::ReadFile(CraftPackage(work + "/renamed.exe", {{"album.zip", testenv::ReadFile(archive)}})), true},
        {"entry that claims 4 GiB", fourGiB, true},
        {"package of no entries", testenv::ReadFile(CraftPackage(work + "/empty.exe", {})), true},
        {"the player as built", testenv::PretendElfProgram(), false},
    };
    for (const PlayerKind kind : {PlayerKind::Zelcab, PlayerKind::Pocketreel}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == PlayerKind::Zelcab ? " (ZELCab)" : " (Pocketreel)"));
            boxes.clear();
            // Every case is written to the same path, so each run reads only its own bytes.
            const std::string program = work + "/damaged.exe";
            ASSERT_TRUE(testenv::WriteFile(program, c.bytes));
            {
                CZELDoc document;
                player::CMainFrame frame(kind, document, player::PlayerPackage{program});
                EXPECT_FALSE(frame.OnCreate());
                EXPECT_FALSE(frame.IsAlbumLoaded());
                EXPECT_EQ(frame.ExitCode(), c.told ? player::CMainFrame::kToldFailure : 0);
            }
            EXPECT_EQ(boxes, c.told ? std::vector<std::string>{kDamagedAlbumBox} : std::vector<std::string>{});
            EXPECT_FALSE(fs::exists(outside));
            // Checked after the frame is gone, so removal on a failed open is covered too.
            EXPECT_TRUE(ExtractionFolders().empty()) << "its folder is removed again";
        }
    }
}

TEST_F(PlayerFrameTest, AlbumSettingsOutOfRangeAreClamped) {
    const std::string program = AlbumProgram(
        PlayableAlbum("[attrib]\r\ninterval=0\r\nnffect=9\r\nspeed=-4\r\nphotowidth=2000000000\r\n"));
    CZELDoc document;
    player::CMainFrame frame(PlayerKind::Pocketreel, document, player::PlayerPackage{program});
    ASSERT_TRUE(frame.OnCreate());
    EXPECT_EQ(frame.GetInterval(), 1) << "0 would turn a page at every tick";
    // nffect 9 ends at 2, and speed -4 at 0.
    EXPECT_EQ(frame.GetFlipEffect(), 2);
    EXPECT_EQ(frame.GetFlipSpeed(), 0);
    EXPECT_LE(frame.width(), 1008) << "the photo width cannot overflow the window sums";
    EXPECT_GT(frame.width(), 0);
}

TEST_F(PlayerFrameTest, PocketreelUnpacksTheSecondEntryWithoutAsking) {
    const std::string archive = work + "/$$$tmp";
    ASSERT_TRUE(WriteAlbumArchive(archive, PlayableAlbum("[attrib]\r\n")));
    // A 44-byte password file comes first and the archive second; Pocketreel opens the second
    // entry with no box or question.
    const std::string program =
        CraftPackage(work + "/two.exe", {{"qiv_pwd1", std::string(44, 'p')}, {"$$$tmp", testenv::ReadFile(archive)}});
    CZELDoc document;
    player::CMainFrame frame(PlayerKind::Pocketreel, document, player::PlayerPackage{program});
    ASSERT_TRUE(frame.OnCreate());
    EXPECT_EQ(frame.PageList().size(), 2u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PlayerFrameTest, LiveFoldersAreKeptAndThoseOfKilledPlayersRemoved) {
    std::string temp;
    ASSERT_TRUE(GetTempFolder(temp));
    // A killed player's folder: its marker is there, but nobody holds it.
    ASSERT_TRUE(testenv::WriteFile(temp + "zeltmp00/" + player::kLiveFolderMarker, ""));
    ASSERT_TRUE(testenv::WriteFile(temp + "zeltmp00/photo.jpg", "protected photo"));
    std::string live;
    ASSERT_TRUE(player::FindFreeTempFolder(live));
    EXPECT_EQ(live, temp + "zeltmp00/") << "the leftover was removed and its name reused";
    EXPECT_FALSE(fs::exists(live + "photo.jpg"));
    // Once handed out, the folder probes as Live, so the next search skips it for zeltmp01.
    EXPECT_EQ(player::ProbeExtractionFolder(temp + "zeltmp00"), player::FolderState::Live);
    std::string next;
    ASSERT_TRUE(player::FindFreeTempFolder(next));
    EXPECT_EQ(next, temp + "zeltmp01/") << "a live folder is never taken";
    player::RemoveExtractionFolder(next);
    player::RemoveExtractionFolder(live);
    EXPECT_FALSE(fs::exists(live));
}

TEST_F(PlayerFrameTest, EncryptedArchiveUnpacksOnlyWithItsPassword) {
    const std::string archive = work + "/$$$tmp";
    {
        // The writer is closed inside this block before the archive's bytes are read into the
        // package.
        CZipWriter writer;
        ASSERT_TRUE(writer.Create(archive));
        ASSERT_TRUE(writer.SetEntryPassword("secret-pass"));
        ASSERT_TRUE(writer.AddBuffer("page bytes", "one.jpg"));
        ASSERT_TRUE(writer.Close());
    }
    const std::string program = CraftPackage(work + "/protected.exe", {{"$$$tmp", testenv::ReadFile(archive)}});
    // The same package is opened with the wrong password, then with the right one.
    for (const auto& [password, unpacked] : {std::pair{"wrong-pass", false}, std::pair{"secret-pass", true}}) {
        SCOPED_TRACE(password);
        // Recreated each round, since a failed extraction removes its folder.
        fs::create_directory(folder);
        player::CProcessingDlg dialog(nullptr, "Opening");
        EXPECT_EQ(dialog.cursor().shape(), Qt::WaitCursor) << "the busy pointer while the album unpacks";
        player::ExtractionJob job;
        player::PrepareExtractionJob(job, folder, 0);
        job.packagePath = program;
        job.archivePassword = password;
        job.dialog = &dialog;
        EXPECT_EQ(player::RunExtraction(job) == kAlbumPackageDone, unpacked);
        EXPECT_EQ(fs::exists(folder + "/one.jpg"), unpacked);
    }
}

}  // namespace

TEST_F(PlayerFrameTest, AMissingCoverOrBackPageIsNamedWithItsPathEachTimeItIsAskedFor) {
    CZELDoc document;
    player::CMainFrame frame(PlayerKind::Zelcab, document,
                             player::PlayerPackage{AlbumProgram(PlayableAlbum("[attrib]\r\n"))});
    ASSERT_TRUE(frame.OnCreate());
    // The cover and back pages are looked up under fixed names in the album's folder; this album
    // has neither.
    const std::string cover = frame.ExtractFolder() + "exe_cvpg.x9k";
    const std::string back = frame.ExtractFolder() + "exe_bkpg.x9k";
    boxes.clear();
    // Each request for a missing page returns an empty path and shows its own box, so two cover
    // requests give two boxes; 0 asks for the cover and 1 for the back.
    EXPECT_EQ(frame.GetCoverPageFile(0), "");
    EXPECT_EQ(frame.GetCoverPageFile(0), "");
    EXPECT_EQ(frame.GetCoverPageFile(1), "");
    const std::string coverText = "Mnemora|The cover page of this album is missing:\n\n" + cover;
    const std::string backText = "Mnemora|The back page of this album is missing:\n\n" + back;
    EXPECT_EQ(boxes, (std::vector<std::string>{coverText, coverText, backText}));

    boxes.clear();
    // Once the cover file exists, its full path comes back and nothing is shown.
    ASSERT_TRUE(testenv::WriteFile(cover, "cover page"));
    EXPECT_EQ(frame.GetCoverPageFile(0), cover);
    EXPECT_TRUE(boxes.empty());
}
