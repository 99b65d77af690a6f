// Every window, file dialog and box of the Create outputs takes its words from the string table,
// so a language file reaches each one. Under a language file that marks every number, a text
// without a mark is one the language file cannot reach.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "create/AlbumExeDlg.h"
#include "create/AutorunCdDlg.h"
#include "create/BackupFolderDlg.h"
#include "create/BackupZip.h"
#include "create/BackupZipDlg.h"
#include "create/CreateChooserDlg.h"
#include "create/EmailAlbumDlg.h"
#include "create/EmailAlbumOutput.h"
#include "create/MidiHintDlg.h"
#include "create/PackageBuildWorker.h"
#include "create/PhotoVcdDlg.h"
#include "create/PlayerRequirements.h"
#include "create/ScreenSaverDlg.h"
#include "create/SetAlbumPasswordDlg.h"
#include "create/VcdProgressDlg.h"
#include "create/VideoDiscEstimate.h"
#include "create/WallpaperDlg.h"
#include "create/ZipArchiveWriter.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/create/SolidPhoto.h"
#include "tests/create/WhenShown.h"

namespace fs = std::filesystem;

namespace {

// An album of one photo (no album page beside it) in a Folder-Album root of its own.
struct MarkedTextsAlbum {
    // The members are initialised in declaration order, so folder and photo both build on root;
    // the test later lists folder and photo as values a window may show unmarked.
    std::string root = testenv::MakeTempFolder("root");
    std::string folder = root + "/Trip";
    std::string photo = folder + "/a.jpg";
    // The constructor makes the album folder and writes one 32 by 24 red picture into it, so the
    // folder holds exactly one file row and no album page.
    MarkedTextsAlbum() {
        fs::create_directories(folder);
        createtest::SavePicture(photo, 32, 24, Qt::red);
    }
    // The rows callback lists whatever folder it is asked for straight from disk and ignores its
    // int argument; rows come in directory_iterator order, and each is marked as a folder when the
    // entry is a directory.
    FileListSource Photos() const {
        FileListSource source;
        source.albumRoot = root;
        source.rows = [](const std::string& listed, int) {
            std::vector<FolderRow> rows;
            for (const auto& entry : fs::directory_iterator(listed)) {
                FolderRow row;
                row.path = entry.path().string();
                row.folder = entry.is_directory();
                rows.push_back(row);
            }
            return rows;
        };
        return source;
    }
    // Both names are "Trip" and the rest is empty; "Trip" is among the allowed values, so a window
    // showing the album's name is not counted against it.
    AlbumHeader Header() const { return AlbumHeader{"Trip", "Trip", {}, {}, {}}; }
};

// The window's unmarked texts and tool tips, leaving out the values it shows as they are (an
// album's name, a path, a size in pixels, a number).
std::vector<std::string> UnmarkedWindowTexts(QWidget* window, const std::vector<std::string>& values) {
    // Tool tips and suggested names are added to the helper's list with a prefix, so a failure
    // says which kind of text it was; the MIDI hint's link target is listed among the values with
    // that same "tool tip: " prefix so it can match.
    std::vector<std::string> texts = testenv::UnmarkedTexts(window);
    // findChildren searches recursively by default, so tool tips of widgets nested in group boxes
    // or layouts are checked too.
    for (QWidget* child : window->findChildren<QWidget*>())
        if (!child->toolTip().isEmpty() && !testenv::IsMarked(child->toolTip().toStdString()))
            texts.push_back("tool tip: " + child->toolTip().toStdString());
    // A destination the window suggests on the desktop carries a name of the table.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        // Only fields that start with the desktop folder plus a slash are treated as suggestions;
        // completeBaseName drops the last suffix, so "<desktop>/Name.zip" has only "Name" checked
        // for a mark.
        const QString text = edit->text();
        if (text.startsWith(QString::fromStdString(platform::DesktopFolder() + "/")) &&
            !testenv::IsMarked(QFileInfo(text).completeBaseName().toStdString()))
            texts.push_back("suggested name: " + text.toStdString());
    }
    // A text is dropped when it equals an allowed value exactly, or when it has no letter at all,
    // such as "100%" or "32 x 24"; a value inside a longer sentence does not excuse that sentence.
    std::erase_if(texts, [&values](const std::string& text) {
        return std::find(values.begin(), values.end(), text) != values.end() ||
               std::none_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    });
    return texts;
}

// The patterns a file dialog's filter lists ("*.zip").
std::vector<std::string> FilterPatterns(const QString& filter) {
    // The pattern needs "*." followed by word characters, so "Zip files (*.zip *.ZIP)" yields
    // "*.zip" and "*.ZIP", while a bare "*" or "*.*" yields nothing.
    std::vector<std::string> patterns;
    for (const QRegularExpressionMatch& match : QRegularExpression(R"(\*\.\w+)").globalMatch(filter))
        patterns.push_back(match.captured().toStdString());
    return patterns;
}

// The title and filters of the file dialog the window's Browse button opens, unmarked ones only.
std::vector<std::string> UnmarkedBrowseTexts(QWidget* window) {
    std::vector<std::string> texts;
    bool shown = false;
    // The handler is registered before the click, and shown is read right after it, so the file
    // dialog must open and be handled within the click; reject closes it so that click returns.
    WhenShown<QFileDialog>([&texts, &shown](QFileDialog& dialog) {
        shown = true;
        // A folder chooser's filter is Qt's own, not ours.
        QStringList seen = dialog.fileMode() == QFileDialog::Directory ? QStringList() : dialog.nameFilters();
        seen.prepend(dialog.windowTitle());
        // Qt shows a filter's patterns beside its name: values, not words.
        for (const QString& text : seen)
            if (!testenv::IsMarked(text.toStdString(), FilterPatterns(text)))
                texts.push_back("file dialog: " + text.toStdString());
        dialog.reject();
    });
    // The Browse button is found by its object name; a window without one reports a single "no
    // Browse button" text, so it fails instead of passing with nothing checked.
    auto* browse = window->findChild<QPushButton*>("1010");
    if (!browse) return {"no Browse button"};
    browse->click();
    // A click that opened no file dialog is reported as a failure, not taken as an empty, passing
    // list.
    if (!shown) texts.push_back("no file dialog");
    return texts;
}

}  // namespace

TEST(CreateTexts, EveryCreateWindowAndItsFileDialogComeFromTheLanguageFile) {
    // Every later check depends on the marked language being loaded, so the test stops here if it
    // cannot be.
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    const MarkedTextsAlbum album;
    std::vector<std::string> sizes;
    // The e-mail album's size entries are shown as values, so each of the kEmailAlbumSizeCount
    // entries is allowed unmarked.
    for (int i = 0; i < kEmailAlbumSizeCount; ++i) sizes.push_back(EmailAlbumSizeEntry(i));
    const std::vector<std::string> values = {"Trip", album.folder, album.photo, "tool tip: " + std::string(CMidiHintDlg::LinkTarget())};
    // browses says whether the window has a Browse button whose file dialog must also be checked.
    struct Window {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        bool browses;
    };
    const Window windows[] = {
        {"backup folder", [] { return std::make_unique<CBackupFolderDlg>(nullptr); }, true},
        {"backup zip", [&] { return std::make_unique<CBackupZipDlg>(nullptr, album.folder, "Trip"); }, true},
        {"video disc", [&] { return std::make_unique<CPhotoVcdDlg>(nullptr, "Trip", "Trip"); }, true},
        {"video disc progress",
         [&] {
             // Only the output path is set; the progress window is built and checked for its texts
             // without being run.
             VideoDiscParams params;
             params.outputPath = album.folder;
             return std::make_unique<CVcdProgressDlg>(nullptr, params);
         },
         false},
        {"screen saver", [&] { return std::make_unique<CScreenSaverDlg>(nullptr, std::vector{album.photo}, "Trip"); }, true},
        {"wallpaper", [&] { return std::make_unique<CWallpaperDlg>(nullptr, album.folder, album.photo, album.Photos()); }, true},
        {"e-mail album", [&] { return std::make_unique<CEmailAlbumDlg>(nullptr, album.Header(), ""); }, true},
        {"autorun CD", [&] { return std::make_unique<CAutorunCdDlg>(nullptr, album.Header()); }, false},
        {"album file",
         [&] {
             auto dialog = std::make_unique<zel::CAlbumExeDlg>(nullptr);
             dialog->SetAlbum("Trip", "Trip", {});
             dialog->SetDestinationText(album.folder);
             return dialog;
         },
         false},
        {"album file done", [&] { return std::make_unique<zel::CAlbumExeDoneDlg>(nullptr, album.folder); }, false},
        {"MIDI hint", [] { return std::make_unique<CMidiHintDlg>(nullptr); }, false},
        {"password", [] { return std::make_unique<zel::CSetAlbumPasswordDlg>(nullptr); }, false},
    };
    // Each window is built fresh and destroyed by its unique_ptr at the end of its turn;
    // SCOPED_TRACE puts the window's name on every failure.
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        std::unique_ptr<QWidget> shown = window.make();
        std::vector<std::string> allowed = values;
        allowed.insert(allowed.end(), sizes.begin(), sizes.end());
        // Comparing with an empty vector makes a failure print every offending text, not just a
        // count.
        EXPECT_EQ(UnmarkedWindowTexts(shown.get(), allowed), std::vector<std::string>{});
        if (window.browses) {
            EXPECT_EQ(UnmarkedBrowseTexts(shown.get()), std::vector<std::string>{});
        }
    }
    // The chooser builds its rows when it is shown.
    zel::CCreateChooserDlg chooser;
    chooser.SetFromText("Trip");
    // The list starts as "not shown", so a chooser that never reaches its show handler fails the
    // check below.
    std::vector<std::string> chooserTexts = {"not shown"};
    WhenShown<zel::CCreateChooserDlg>([&chooserTexts](zel::CCreateChooserDlg& shown) {
        chooserTexts = UnmarkedWindowTexts(&shown, {});
        shown.reject();
    });
    // DoModal returns once the handler has read the texts and rejected the chooser.
    chooser.DoModal();
    EXPECT_EQ(chooserTexts, std::vector<std::string>{}) << "the chooser";
    // The marked language is dropped so that it does not stay loaded for later tests.
    platform::StringTable::DropLanguage();
}

// Each refusal is driven with a fresh box recorder; it must raise at least one box, and every box
// text must be marked.
TEST(CreateTexts, TheRefusalsQuestionsAndResultsComeFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    const MarkedTextsAlbum album;
    const std::string out = testenv::MakeTempFolder("out");
    struct Refusal {
        const char* name;
        std::function<void()> drive;
    };
    const Refusal refusals[] = {
        {"backup folder inside what it backs up",
         [&] {
             // The destination lies inside the album root, which is the folder being backed up.
             CBackupFolderDlg dialog(nullptr, {album.root});
             dialog.SetDestination(album.folder + "/Backup");
             dialog.OnOK();
         }},
        {"backup file inside its folder",
         [&] {
             CBackupZipDlg dialog(nullptr, album.folder, "Trip");
             // The zip file would be written inside the very folder it packs.
             dialog.SetDestination(album.folder + "/Backup.zip");
             dialog.OnOK();
         }},
        {"replace an existing file",
         [&] {
             CPhotoVcdDlg dialog(nullptr, "Trip", "Trip");
             // The output path is the existing photo, so the dialog has to ask about replacing it.
             dialog.SetOutputPath(album.photo);
             dialog.OnOK();
         }},
        {"no room for the video disc",
         [&] {
             VideoDiscParams params;
             params.frames = {album.photo};
             // The run folder does not exist, which is how this case reaches the video disc's
             // lack-of-room refusal.
             params.runFolder = out + "/no/such/folder";
             params.outputPath = out + "/disc.mpg";
             CVcdProgressDlg dialog(nullptr, params);
             dialog.Run();
         }},
        {"wallpaper without a photo",
         [&] {
             CWallpaperDlg dialog(nullptr, album.folder, album.photo, album.Photos());
             dialog.SelectRow(0);  // the ".." row
             dialog.SetDestination(out + "/up.bmp");
             dialog.OnOK();
         }},
        {"wallpaper of an album page the photo has not",
         [&] {
             CWallpaperDlg dialog(nullptr, album.folder, album.photo, album.Photos());
             // The choices ask for an album page, but the album folder holds only the photo.
             dialog.SetChoices(true, false, 0, false);
             dialog.SetDestination(out + "/page.bmp");
             dialog.OnOK();
         }},
        {"e-mail album size",
         [&] {
             CEmailAlbumDlg dialog(nullptr, album.Header(), "");
             // The dialog is evaluated once with a measured size of 4096 bytes and once with no
             // measurement, so both outcomes show their box.
             dialog.SetMeasurer([](const CEmailAlbumDlg&) { return std::optional<uint64_t>(4096); });
             dialog.OnEvaluate();
             dialog.SetMeasurer([](const CEmailAlbumDlg&) { return std::optional<uint64_t>(); });
             dialog.OnEvaluate();
         }},
        {"short password",
         [&] {
             zel::CSetAlbumPasswordDlg dialog(nullptr);
             // A three-character password, which the dialog is expected to refuse.
             dialog.PasswordEdit()->setText("123");
             dialog.accept();
         }},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // A new recorder for each refusal counts only that refusal's boxes; it is handed IDNO.
        testenv::RecordedBoxes boxes(IDNO);
        refusal.drive();
        // An empty list means the code never reached a refusal, so nothing was checked.
        EXPECT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Unmarked(), std::vector<std::string>{});
    }
    // Texts the output handlers show in their boxes and result windows.
    const std::string texts[] = {
        BackupFailText("Trip"),
        FailToCompressText("Trip/a.jpg"),
        ZipReplaceQuestion("Trip/a.jpg"),
        WallpaperDoneNote(true, true),
        WallpaperDoneNote(true, false),
        WallpaperDoneNote(false, false),
        zel::PlayerRequirementsText(),
        zel::CAlbumExeDoneDlg::RemarkText(album.folder),
        VideoDiscEstimateQuestion(EstimateVideoDisc(10, 3)),
        VideoDiscEstimateQuestion(EstimateVideoDisc(100, 5)),
        EmailEstimateText(4096u),
        zel::CCreateChooserDlg::OutputLabel(0),
    };
    // Streaming the text into the failure prints the exact string that lacks a mark.
    for (const std::string& text : texts) EXPECT_TRUE(testenv::IsMarked(text)) << text;
    platform::StringTable::DropLanguage();
}
