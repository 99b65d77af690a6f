// The e-mail album and the autorun CD: their files, their choices and their dialogs.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <zip.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/formats/PlayerAlbumFiles.h"
#include "core/ui/ZelMessageBox.h"
#include "create/AutorunCdDlg.h"
#include "create/AutorunCdFiles.h"
#include "create/EmailAlbumDlg.h"
#include "create/EmailAlbumOutput.h"
#include "create/FixedPageFiles.h"
#include "create/MidiHintDlg.h"
#include "core/formats/ZipWriter.h"
#include "platform/MailComposer.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "tests/create/BoxRecorder.h"
#include "tests/create/WhenShown.h"

namespace fs = std::filesystem;

namespace {

// Lists the entry names of the ZIP at path in archive order through libzip, and gives an empty
// list when the file can't be opened, so a comparison with expected names fails instead of
// crashing. When modes is given, it gets one value per entry, in the same order as the names. A
// Unix-made entry keeps its mode in the upper 16 bits of the external attributes, so a regular
// file with 0755 stores 0x81ED0000, and shifting by 16 and masking with 07777 leaves 0755. Entries
// made on other systems give 0.
std::vector<std::string> ZipEntries(const std::string& path, std::vector<unsigned>* modes = nullptr) {
    std::vector<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system, &attributes);
        if (modes)
            modes->push_back(system == ZIP_OPSYS_UNIX ? (attributes >> 16) & 07777 : 0);
    }
    zip_close(archive);
    return names;
}

}  // namespace

// MakeCdExePath creates only the last folder of the path and names the program inside it. An
// existing folder is used again. A missing parent makes it fail without creating that parent, and
// a plain file with the folder's name makes it fail too.
TEST(AutorunCdFilesTest, TheFolderIsMadeOneLevelDeepOnly) {
    const std::string root = testenv::MakeTempFolder("cd");
    std::string program;
    EXPECT_TRUE(MakeCdExePath(root + "/CD_Folder", program));
    EXPECT_EQ(program, root + "/CD_Folder/Album_CD.exe");
    EXPECT_TRUE(fs::is_directory(root + "/CD_Folder"));
    EXPECT_TRUE(MakeCdExePath(root + "/CD_Folder", program)) << "an existing folder is used as it is";
    EXPECT_FALSE(MakeCdExePath(root + "/missing/CD_Folder", program));
    EXPECT_FALSE(fs::exists(root + "/missing"));
    ASSERT_TRUE(testenv::WriteFile(root + "/plain", "x"));
    EXPECT_FALSE(MakeCdExePath(root + "/plain", program)) << "a file of the name is no folder";
}

// The old read-only autorun.inf must be replaced, not appended to or left, while an unrelated file
// in the folder stays as it was. A shell start script is written beside it.
TEST(AutorunCdFilesTest, WritesTheAutorunInfAndAnExecutableStartScript) {
    const std::string folder = testenv::MakeTempFolder("cd");
    // A read-only autorun.inf of an earlier disc is replaced; other files stay.
    ASSERT_TRUE(testenv::WriteFile(folder + "/autorun.inf", "old"));
    fs::permissions(folder + "/autorun.inf", fs::perms::owner_read);
    ASSERT_TRUE(testenv::WriteFile(folder + "/notes.txt", "mine"));
    ASSERT_TRUE(WriteAutorunFiles(folder));

    const std::string inf = testenv::ReadFile(folder + "/autorun.inf");
    EXPECT_EQ(inf, "[autorun]\r\nopen=Album_CD.exe\r\nicon=Album_CD.exe,-128\r\n");
    // The text is 11 + 19 + 24 bytes, each line ending in a two-byte CRLF; the size check counts
    // the same bytes a second way.
    EXPECT_EQ(inf.size(), 54u);
    const std::string script = testenv::ReadFile(folder + "/autorun.sh");
    EXPECT_EQ(script.rfind("#!/bin/sh\n", 0), 0u);
    EXPECT_NE(script.find("exec ./Album_CD.exe"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((folder + "/autorun.sh").c_str(), &info), 0);
    // Masking with 0777 compares only the permission bits, so the file-type bits in st_mode don't
    // count; 0755 lets the script be run directly.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(testenv::ReadFile(folder + "/notes.txt"), "mine");
}

// Size entries map to widths: entry 0 to 350, the default entry to 550 and entry 8 to 750. The
// estimate rounds bytes up to whole KB with a thousands separator: 1048577 bytes is 1024 KB plus
// one byte and shows as 1,025 KB, while 1024 bytes is exactly 1 KB.
TEST(EmailAlbumOutputTest, SizesQualitiesAndTheEstimate) {
    EXPECT_EQ(EmailAlbumWidth(EmailAlbumSizeEntry(0)), 350);
    EXPECT_EQ(EmailAlbumWidth(EmailAlbumSizeEntry(kEmailAlbumDefaultSize)), 550);
    EXPECT_EQ(EmailAlbumWidth(EmailAlbumSizeEntry(8)), 750);
    const int qualities[] = {99, 89, 79, 69, 59, 49, 39, 30};
    // The loop indexes the eight-entry table by position, so it assumes kEmailAlbumMaxCompression
    // is at most 7. Quality falls by ten a step from 99 and ends at 30.
    for (int position = 0; position <= kEmailAlbumMaxCompression; ++position)
        EXPECT_EQ(EmailAlbumQuality(position), qualities[position]) << position;

    EXPECT_EQ(EmailEstimateText(1048577u), "Estimated File Size For The Email-Sized Photo Album: 1,025 KB");
    EXPECT_EQ(EmailEstimateText(1024u), "Estimated File Size For The Email-Sized Photo Album: 1 KB");
    // Nothing measured is never shown as a size.
    for (std::optional<uint64_t> nothing : {std::optional<uint64_t>(), std::optional<uint64_t>(0)}) {
        // Both an empty optional and a zero byte count must give the could-not-be-measured text
        // and never a KB figure.
        const std::string text = EmailEstimateText(nothing);
        EXPECT_NE(text.find("could not be measured"), std::string::npos);
        EXPECT_EQ(text.find("KB"), std::string::npos);
    }
}

// WriteEmailAlbumZip must write a fresh archive that holds the built program alone. The entry is
// always named Email_Album.exe, whatever the source is called, and carries Unix mode 0755. Entries
// of an older ZIP at the same path are dropped, not carried over.
TEST(EmailAlbumOutputTest, TheZipHoldsOnlyTheRunnableProgram) {
    const std::string folder = testenv::MakeTempFolder("mail");
    const std::string program = folder + "/built.exe";
    ASSERT_TRUE(testenv::WriteFile(program, std::string(5000, 'p')));
    // The replace option sets exactly 0755, so the mode expected in the archive doesn't depend on
    // the umask.
    fs::permissions(program, fs::perms(0755), fs::perm_options::replace);
    // An old ZIP of the name with other (private) entries: they must not travel with the album.
    const std::string zipPath = folder + "/Email_Album.zip";
    {
        CZipWriter old;
        ASSERT_TRUE(old.Create(zipPath));
        ASSERT_TRUE(old.AddBuffer("private", "holiday/private.jpg"));
        ASSERT_TRUE(old.AddBuffer("old", "Email_Album.exe"));
        ASSERT_TRUE(old.Close());
    }
    ASSERT_TRUE(WriteEmailAlbumZip(program, zipPath));
    std::vector<unsigned> modes;
    EXPECT_EQ(ZipEntries(zipPath, &modes), std::vector<std::string>{"Email_Album.exe"});
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0], 0755u) << "the recipient's unzip must give a program that runs";

    // A missing source makes it return false and leaves the ZIP from the run before untouched.
    EXPECT_FALSE(WriteEmailAlbumZip(folder + "/missing.exe", zipPath));
    EXPECT_EQ(ZipEntries(zipPath), std::vector<std::string>{"Email_Album.exe"}) << "a failed run keeps the old ZIP";
}

// PackageJobFiles lists the five fixed files of the program folder first, in the order shown, then
// one file per page. a.jpg is packed by a.x9k, c.tif by c.tif.x9k, and b.jpg, which has no page
// file, by itself. The program folder is joined by plain concatenation, so it is passed with its
// trailing slash.
TEST(PackageJobFilesTest, FixedFilesFirstThenEachPageByItsPageFile) {
    const std::string album = testenv::MakeTempFolder("album");
    for (const char* name : {"a.jpg", "a.x9k", "b.jpg", "c.tif", "c.tif.x9k"})
        ASSERT_TRUE(testenv::WriteFile(album + "/" + name, "x"));
    const std::vector<std::string> files =
        PackageJobFiles({album + "/a.jpg", album + "/b.jpg", album + "/c.tif"}, "/prog/");
    const std::vector<std::string> expected = {
        "/prog/" + std::string(kInsidePageFile), "/prog/" + std::string(kCoverPageFile),
        "/prog/" + std::string(kMusicFile),      "/prog/" + std::string(kBackPageFile),
        "/prog/" + std::string(kFlipSoundFile),  album + "/a.x9k",
        album + "/b.jpg",                        album + "/c.tif.x9k"};
    EXPECT_EQ(files, expected);
}

// The attachment path holds spaces, a semicolon, a tilde and $(...). It must come back unchanged
// as the single last element, right after --attach.
TEST(MailComposerTest, TheFileIsOneArgumentWhateverItsName) {
    const std::string odd = "/tmp/a b; rm -rf ~ $(x).zip";
    const std::vector<std::string> command = platform::ComposeMailCommand(odd, "Email-Sized Photo Album");
    ASSERT_FALSE(command.empty());
    EXPECT_EQ(command.front(), "xdg-email");
    EXPECT_EQ(command.back(), odd);
    EXPECT_EQ(command[command.size() - 2], "--attach");
}

// Each case builds the dialog with a music path or with none. The dialog must start at width 550
// and quality 79 with the Recommended note, and the music box is checked only for the MIDI file,
// here with an upper-case extension. Moving compression to 5 gives quality 49, as in the quality
// table above, and clears the note.
TEST(EmailAlbumDlgTest, StartsAtTheRecommendedChoices) {
    const std::string folder = testenv::MakeTempFolder("music");
    struct Case {
        const char* music;
        bool checked;
    };
    for (const Case& c : {Case{"song.MID", true}, Case{"song.mp3", false}, Case{"", false}}) {
        SCOPED_TRACE(c.music);
        // An empty music name gives an empty path, and no file is written for it.
        const std::string music = *c.music ? folder + "/" + c.music : "";
        if (!music.empty()) {
            ASSERT_TRUE(testenv::WriteFile(music, "m"));
        }
        CEmailAlbumDlg dialog(nullptr, AlbumHeader{}, music);
        EXPECT_EQ(dialog.AlbumWidth(), 550);
        EXPECT_EQ(dialog.Quality(), 79);
        EXPECT_EQ(dialog.RecommendedNote(), "Recommended");
        EXPECT_EQ(dialog.WithMusic(), c.checked);
        dialog.SetCompression(5);
        EXPECT_EQ(dialog.RecommendedNote(), "");
        EXPECT_EQ(dialog.Quality(), 49);
    }
}

// The mp3 starts unchecked, so the first click checks the box and must show CMidiHintDlg exactly
// once. Once the hint is accepted the box stays checked, and the second click, which unchecks it,
// shows no hint.
TEST(EmailAlbumDlgTest, LargeMusicShowsTheMidiHintAndStaysChecked) {
    const std::string music = testenv::MakeTempFolder("music") + "/song.mp3";
    ASSERT_TRUE(testenv::WriteFile(music, "m"));
    CEmailAlbumDlg dialog(nullptr, AlbumHeader{}, music);
    // The checkbox is found by its object name, so renaming that control breaks this test.
    auto* box = dialog.findChild<QCheckBox*>("1068");
    ASSERT_NE(box, nullptr);
    int hints = 0;
    // The hint is modal, so the callback must close it for click() to return.
    WhenShown<CMidiHintDlg>([&hints](CMidiHintDlg& hint) {
        ++hints;
        hint.accept();
    });
    box->click();
    EXPECT_EQ(hints, 1);
    EXPECT_TRUE(dialog.WithMusic());
    box->click();  // unchecking shows nothing
    EXPECT_EQ(hints, 1);
}

// SetMeasurer replaces the real size measurement, so the test decides what OnEvaluate reports:
// first an empty result, then 1048577 bytes. The measurer reads the dialog's choices, so size
// index 8 must reach it as width 750.
TEST(EmailAlbumDlgTest, TheEstimateAndTheReplaceQuestionNameWhatIsWritten) {
    const std::string folder = testenv::MakeTempFolder("mail");
    CEmailAlbumDlg dialog(nullptr, AlbumHeader{}, "");
    std::optional<uint64_t> measured;
    int measuredWidth = 0;
    dialog.SetMeasurer([&](const CEmailAlbumDlg& choices) {
        measuredWidth = choices.AlbumWidth();
        return measured;
    });
    dialog.SetSizeIndex(8);
    {
        // The inner scope ends this recorder before the next one is made, so each destructor puts
        // back the answerer that was in place when it was built.
        BoxRecorder boxes(IDOK);
        dialog.OnEvaluate();
        measured = 1048577u;
        dialog.OnEvaluate();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[0].find("could not be measured"), std::string::npos);
        EXPECT_NE(boxes.texts[1].find("1,025 KB"), std::string::npos);
        EXPECT_EQ(measuredWidth, 750);
    }
    // A destination typed without ".zip" is the ZIP of that name; the question names it.
    ASSERT_TRUE(testenv::WriteFile(folder + "/Album.zip", "x"));
    // The destination is typed without .zip. OnOK adds the extension, finds Album.zip there and
    // asks, and the question must name the .zip path. Answering No leaves the dialog not accepted
    // but keeps the completed destination.
    dialog.SetDestination(folder + "/Album");
    BoxRecorder refuse(IDNO);
    dialog.OnOK();
    ASSERT_EQ(refuse.texts.size(), 1u);
    EXPECT_EQ(refuse.texts[0].rfind(folder + "/Album.zip already exists.", 0), 0u);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Destination(), folder + "/Album.zip");
}

// DefaultDestination skips CD_Folder, which exists as a folder, and proposes CD_Folder 2 although
// a plain file has that name, so only folders count as taken.
TEST(AutorunCdDlgTest, ProposesAFreeFolderAndAsksBeforeWritingIntoOne) {
    const std::string desktop = platform::DesktopFolder();
    fs::create_directories(desktop + "/CD_Folder");
    ASSERT_TRUE(testenv::WriteFile(desktop + "/CD_Folder 2", "a file does not take a folder's name"));
    EXPECT_EQ(CAutorunCdDlg::DefaultDestination(), desktop + "/CD_Folder 2");
    fs::remove(desktop + "/CD_Folder 2");

    CAutorunCdDlg dialog(nullptr, AlbumHeader{});
    // The trailing slash must be dropped: both the question and the accepted destination name the
    // folder without it.
    dialog.SetDestination(desktop + "/CD_Folder/");
    {
        // Refusing keeps the dialog open. The scope ends this recorder before the one answering
        // Yes is installed, and after that the same OnOK accepts.
        BoxRecorder refuse(IDNO);
        dialog.OnOK();
        ASSERT_EQ(refuse.texts.size(), 1u);
        EXPECT_EQ(refuse.texts[0].rfind(desktop + "/CD_Folder already exists.", 0), 0u);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    BoxRecorder agree(IDYES);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Destination(), desktop + "/CD_Folder");
}
