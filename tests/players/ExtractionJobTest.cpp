/*
 * Runs RunExtraction on album programs built by the fixture, each behind a real progress window.
 * It checks the status, the files left in the folder, the window's caption, range and position,
 * the steps posted to it and the message boxes shown. Extract wires one job to the dialog and to a
 * CStepWatch event filter; the watch can also set the job's cancel flag from inside a step, which
 * is how a stop mid-run is driven. Damaged or unreadable packages must end with one box and no
 * folder.
 */
#include "players/ExtractionJob.h"

#include <gtest/gtest.h>
#include <QProgressBar>

#include <filesystem>
#include <sys/stat.h>

#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/Messages.h"
#include "players/PlayerProcessingDlg.h"
#include "players/PlayerStrings.h"
#include "tests/common/TestEnvironment.h"
#include "tests/players/AlbumFixture.h"

namespace fs = std::filesystem;
using namespace playertest;
using testenv::MakeTempFolder;
using testenv::WriteFile;

namespace {

// Counts the steps that reach the window and may set the job's cancel flag at the first one.
class CStepWatch : public QObject {
public:
    int steps = 0;
    bool hiddenStep = false;
    std::atomic<int>* cancelAtFirst = nullptr;

protected:
    // Sees the dialog's events before the dialog does; returning false lets every event, step
    // messages included, go on to the window.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == platform::CUserMessageEvent::EventType() &&
            static_cast<platform::CUserMessageEvent*>(e)->Message() == UM_PROGRESS_STEP) {
            ++steps;
            // Once a step arrives while the window is hidden, the flag stays true.
            hiddenStep |= !static_cast<QWidget*>(watched)->isVisible();
            // Writes 1 at every counted step, so the worker finds the flag set after its first
            // one.
            if (cancelAtFirst) *cancelAtFirst = 1;
        }
        return false;
    }
};

class ExtractionJobTest : public PlayerAlbumTest {
protected:
    // Runs the extraction of entry index of the package behind a progress window.
    int Extract(const std::string& package, int index, bool cancelled = false,
                bool cancelAtFirstStep = false) {
        player::CProcessingDlg dialog(nullptr, LoadResString(player::IDS_OPENING_ALBUM));
        dialog.installEventFilter(&watch);
        player::ExtractionJob job;
        // The package, dialog and cancel flag are assigned after PrepareExtractionJob, so these
        // are the values RunExtraction sees.
        player::PrepareExtractionJob(job, folder, index);
        job.packagePath = package;
        job.dialog = &dialog;
        job.cancel = cancelled ? 1 : 0;
        if (cancelAtFirstStep) watch.cancelAtFirst = &job.cancel;
        const int status = player::RunExtraction(job);
        // Caption, position and range are read after the run, from the window as the job left it.
        EXPECT_FALSE(dialog.isVisible()) << "the window closes on every path";
        caption = dialog.windowTitle().toStdString();
        position = dialog.Position();
        range = dialog.findChild<QProgressBar*>("901")->maximum();
        return status;
    }

    std::string ArchiveSource(const AlbumFiles& files) {
        // The source file is named $$$tmp, the name the crafted packages in these tests give the
        // album archive.
        const std::string path = work + "/src/$$$tmp";
        fs::create_directories(work + "/src");
        EXPECT_TRUE(WriteAlbumArchive(path, files));
        return path;
    }

    std::string caption;
    int position = -1, range = -1;
    CStepWatch watch;
};

}  // namespace

TEST_F(ExtractionJobTest, UnpacksTheAlbumArchiveBehindTheProgressWindow) {
    const std::string archive = ArchiveSource(SampleAlbum());
    ASSERT_TRUE(WriteFile(work + "/src/qiv_pwd1", "password file"));
    struct Case {
        std::vector<std::string> sources;
        int index;
    };
    // The index names the entry holding the archive: 0 when it is alone, 1 when the password file
    // comes first.
    for (const Case& c : {Case{{archive}, 0}, Case{{work + "/src/qiv_pwd1", archive}, 1}}) {
        SCOPED_TRACE(c.index);
        // Recreated empty so FilesBelow compares only what this run unpacked.
        fs::remove_all(folder);
        fs::create_directory(folder);
        watch.steps = 0;
        const std::string program = BuildAlbumProgram(work, c.sources);
        EXPECT_EQ(Extract(program, c.index), kAlbumPackageDone);
        EXPECT_EQ(FilesBelow(folder), SampleAlbum()) << "every file, and no archive left";
        EXPECT_EQ(caption, "Opening! Please wait ...");
        const int n = static_cast<int>(SampleAlbum().size());
        // With n files the bar's range is n + 3 and it stops at n, one step per unpacked file; for
        // example, 4 files give range 7, position 4 and 4 steps.
        EXPECT_EQ(range, n + 3);
        EXPECT_EQ(position, n);
        EXPECT_EQ(watch.steps, n);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(ExtractionJobTest, DamagedAlbumsAreToldAndLeaveNoHalfUnpackedFolder) {
    const std::string damaged = kDamagedAlbumBox;
    const std::string internal = "Warning!|Internal Error";
    const std::string outside = work + "/evil";
    AlbumFiles escaping = SampleAlbum();
    escaping["../evil"] = "planted";
    const std::string escapingArchive = work + "/escaping.zip";
    ASSERT_TRUE(WriteAlbumArchive(escapingArchive, escaping));
    // An entry under the archive's own name would overwrite it while it is being unzipped.
    AlbumFiles selfNamed = SampleAlbum();
    selfNamed["$$$tmp"] = std::string(5000, 'o');
    const std::string selfNamedArchive = work + "/self-named.zip";
    ASSERT_TRUE(WriteAlbumArchive(selfNamedArchive, selfNamed));
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        int index;
        int status;
        std::string box;
    };
    // Each row pairs crafted entries and the entry index with the status and the single box
    // expected. Only asking for an entry the package lacks gets the internal-error box; the rest
    // are reported as damaged albums.
    const std::vector<Case> cases = {
        {"package of no entries", {}, 0, kAlbumPackageEmpty, damaged},
        {"entry name leaving the folder", {{"../evil", "planted"}}, 0, kAlbumPackageNoMarker, damaged},
        {"entry the package lacks", {{"$$$tmp", "x"}}, 1, kAlbumPackageWriteFailed, internal},
        {"archive that is no ZIP", {{"$$$tmp", std::string(3000, 'x')}}, 0, kAlbumPackageNoMarker, damaged},
        {"archive with a name leaving the folder", {{"$$$tmp", testenv::ReadFile(escapingArchive)}}, 0,
         kAlbumPackageNoMarker, damaged},
        {"archive holding an entry named like itself", {{"$$$tmp", testenv::ReadFile(selfNamedArchive)}}, 0,
         kAlbumPackageNoMarker, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Each failing run removes the folder, as checked below, so it is created again first.
        fs::create_directory(folder);
        const std::string program = CraftPackage(work + "/crafted.exe", c.entries);
        EXPECT_EQ(Extract(program, c.index), c.status);
        EXPECT_EQ(boxes, std::vector<std::string>{c.box});
        EXPECT_FALSE(fs::exists(folder)) << "nothing of the album stays behind";
        EXPECT_FALSE(fs::exists(outside));
    }
    // A program without a package, and one that cannot be read.
    ASSERT_TRUE(WriteFile(work + "/plain.exe", "\x7f" "ELF shipped player, nothing appended"));
    for (const auto& [program, status, box] :
         {std::tuple{work + "/plain.exe", kAlbumPackageNoMarker, damaged},
          std::tuple{work + "/missing.exe", kAlbumPackageNoOwnFile, internal}}) {
        boxes.clear();
        fs::create_directory(folder);
        EXPECT_EQ(Extract(program, 0), status);
        EXPECT_EQ(boxes, std::vector<std::string>{box});
    }
}

TEST_F(ExtractionJobTest, CancelFlagStopsTheWorkerAndTheWindowStillCloses) {
    const std::string program = BuildAlbumProgram(work, {ArchiveSource(SampleAlbum())});
    // A flag set before the run stops the worker before any step: the status keeps its starting
    // value and nothing is unpacked.
    EXPECT_EQ(Extract(program, 0, /*cancelled=*/true), kAlbumPackageEmpty) << "status untouched";
    EXPECT_TRUE(FilesBelow(folder).empty());

    EXPECT_NE(Extract(program, 0, false, /*cancelAtFirstStep=*/true), kAlbumPackageDone);
    // steps is not reset after the first run, so 1 also shows that the pre-cancelled run posted no
    // step.
    EXPECT_EQ(watch.steps, 1);
    EXPECT_FALSE(fs::exists(folder)) << "a stopped extraction leaves no half album";
    EXPECT_TRUE(boxes.empty()) << "a stop is no damage to tell about";
}
