// An album made for another language carries the players' texts in a language file: every window
// and every box of the players takes its words from the string table, so that the file reaches
// them. Under a language file that marks each number, a text without a mark is one it cannot reach.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

#include "albumview/ZELDoc.h"
#include "core/files/ResString.h"
#include "core/formats/AlbumPasswordFile.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "players/AlbumPasswordDlg.h"
#include "players/ExtractionJob.h"
#include "players/PasswordStep.h"
#include "players/PlayerFrame.h"
#include "players/PlayerProcessingDlg.h"
#include "players/PlayerSettingsDlg.h"
#include "players/PlayerStrings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/players/AlbumFixture.h"

namespace fs = std::filesystem;
using namespace playertest;

namespace {

// Once the next modal dialog of type Dialog is up: `look` sees it, then `close` ends it.
template <typename Dialog>
void AnswerNextDialog(std::function<void(Dialog*)> look, std::function<void(Dialog*)> close) {
    // The timer polls every 5 ms from the event loop, so whatever opens the dialog has to run a
    // modal loop after this call. Until a modal widget of type Dialog becomes active, the poll
    // keeps running.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, look, close] {
        // The cast gives null when no modal widget is up or when it is of another type, so any
        // other dialog shown first is left alone.
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the callbacks run, so `look` and `close` run once. deleteLater frees the
        // timer once control is back in the event loop.
        poll->stop();
        poll->deleteLater();
        look(dialog);
        close(dialog);
    });
    poll->start(5);
}

// Each test runs under the marked language file that SetUp loads. TearDown drops it before the
// base fixture's teardown, so the language does not outlive the test.
class PlayerTextsTest : public PlayerAlbumTest {
protected:
    void SetUp() override {
        PlayerAlbumTest::SetUp();
        // An ASSERT in SetUp ends the test when the marked file cannot be loaded.
        ASSERT_TRUE(testenv::LoadMarkedLanguage());
    }
    void TearDown() override {
        platform::StringTable::DropLanguage();
        PlayerAlbumTest::TearDown();
    }

    // Builds a frame on the album packed as a player program and runs OnCreate. A failed OnCreate
    // is recorded as a failure, but the frame is still returned.
    std::unique_ptr<player::CMainFrame> OpenFrame(PlayerKind kind, const AlbumFiles& album) {
        auto frame = std::make_unique<player::CMainFrame>(
            kind, m_document, player::PlayerPackage{AlbumProgram(album)});
        EXPECT_TRUE(frame->OnCreate());
        return frame;
    }

    // Packs a password record for "Secret" together with a small $$$tmp file into an album
    // program, so opening it asks for a password.
    std::string ProtectedAlbum() {
        fs::create_directories(work + "/src");
        const std::string passwordFile = work + "/src/qiv_pwd1";
        EXPECT_TRUE(WriteAlbumPasswordRecord(passwordFile, "Secret", "Our summer"));
        EXPECT_TRUE(testenv::WriteFile(work + "/src/$$$tmp", "archive"));
        return BuildAlbumProgram(work, {passwordFile, work + "/src/$$$tmp"});
    }

    CZELDoc m_document;
};

// The unmarked texts that are words: the seconds list's "1" to "60" are numbers in any language.
std::vector<std::string> UnmarkedWords(QWidget* window) {
    // Texts made only of digits are dropped, and so are empty texts, since find_first_not_of finds
    // nothing in them. For example, "15" passes but "15 s" is still reported.
    std::vector<std::string> words;
    for (const std::string& text : testenv::UnmarkedTexts(window))
        if (text.find_first_not_of("0123456789") != std::string::npos)
            words.push_back(text);
    return words;
}

TEST_F(PlayerTextsTest, EveryWindowOfThePlayersTakesItsWordsFromTheLanguageFile) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    std::unique_ptr<player::CMainFrame> zelcab =
        OpenFrame(PlayerKind::Zelcab, PlayableAlbum("[attrib]\r\n"));
    std::unique_ptr<player::CMainFrame> pocketreel =
        OpenFrame(PlayerKind::Pocketreel, PlayableAlbum("[attrib]\r\n"));
    ASSERT_TRUE(zelcab->IsAlbumLoaded() && pocketreel->IsAlbumLoaded());
    // Each case makes its window afresh. Both settings cases depend on the frames that were
    // checked as loaded just above.
    const std::vector<Case> cases = {
        {"password", [] { return std::make_unique<player::CAlbumPasswordDlg>(); }},
        {"ZELCab settings", [&] { return std::make_unique<player::CPlayerSettingsDlg>(*zelcab); }},
        {"Pocketreel settings",
         [&] { return std::make_unique<player::CPlayerSettingsDlg>(*pocketreel); }},
        {"opening progress",
         [] {
             return std::make_unique<player::CProcessingDlg>(
                 nullptr, LoadResString(player::IDS_OPENING_ALBUM));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is destroyed at the end of each iteration, before the next one is made.
        const std::unique_ptr<QWidget> window = c.make();
        EXPECT_EQ(UnmarkedWords(window.get()), std::vector<std::string>{});
    }

    // The settings' colour swatch opens the colour dialog under a title of the table's.
    player::CPlayerSettingsDlg settings(*zelcab);
    settings.show();
    QString colourTitle;
    // The answer is set up before the click because the colour dialog is looked for as the active
    // modal widget. The poll reads the dialog's title and then rejects it.
    AnswerNextDialog<QColorDialog>(
        [&](QColorDialog* dialog) { colourTitle = dialog->windowTitle(); },
        [](QColorDialog* dialog) { dialog->reject(); });
    QPushButton* swatch = nullptr;
    // The swatch is taken to be the button with no text. If several buttons have none, the last
    // one found is used.
    for (QPushButton* button : settings.findChildren<QPushButton*>())
        if (button->text().isEmpty())
            swatch = button;
    ASSERT_NE(swatch, nullptr);
    swatch->click();
    EXPECT_TRUE(testenv::IsMarked(colourTitle.toStdString())) << colourTitle.toStdString();
}

TEST_F(PlayerTextsTest, EveryBoxOfThePlayersTakesItsWordsFromTheLanguageFile) {
    struct Case {
        const char* what;
        std::function<void(const testenv::RecordedBoxes&)> drive;
        // The box is captioned with the program's name, which stays as it is in every language.
        bool nameCaption = false;
    };
    // Filled by the cover-page case and then passed to IsMarked, so that these paths inside a
    // box's text are not counted as unmarked words.
    std::vector<std::string> named;  // the values a box names: the pages it misses
    AlbumFiles noPageList = PlayableAlbum("[attrib]\r\n");
    // Without the page-list file, the frame's OnCreate fails and shows a box.
    noPageList.erase(kPageListFile);
    // Runs an extraction job into `folder` with a progress dialog that has no parent, so the boxes
    // it shows on failure are recorded. The folder is created first.
    const auto extract = [this](const std::string& program) {
        fs::create_directory(folder);
        player::CProcessingDlg dialog(nullptr, LoadResString(player::IDS_OPENING_ALBUM));
        player::ExtractionJob job;
        player::PrepareExtractionJob(job, folder, 0);
        job.packagePath = program;
        job.dialog = &dialog;
        player::RunExtraction(job);
    };
    const std::vector<Case> cases = {
        {"wrong password",
         [this](const testenv::RecordedBoxes&) {
             // Answers by clicking the child named "1" with nothing typed, after which
             // AskAlbumPassword has to report Wrong.
             AnswerNextDialog<player::CAlbumPasswordDlg>(
                 [](player::CAlbumPasswordDlg*) {},
                 [](player::CAlbumPasswordDlg* dialog) {
                     dialog->findChild<QPushButton*>("1")->click();
                 });
             EXPECT_EQ(player::AskAlbumPassword(ProtectedAlbum(), folder),
                       player::PasswordAnswer::Wrong);
         }},
        {"archive without data",
         [&](const testenv::RecordedBoxes&) { extract(CraftPackage(work + "/empty.exe", {})); }},
        {"program that cannot be read",
         [&](const testenv::RecordedBoxes&) { extract(work + "/missing.exe"); }},
        {"album cut short",
         [&](const testenv::RecordedBoxes&) {
             // Only the first half of a valid album program is kept, so opening it has to fail.
             const std::string whole = testenv::ReadFile(AlbumProgram(PlayableAlbum("[attrib]\r\n")));
             const std::string program = work + "/cut.exe";
             ASSERT_TRUE(testenv::WriteFile(program, whole.substr(0, whole.size() / 2)));
             // Built directly rather than through OpenFrame, because OnCreate is expected to fail
             // here.
             player::CMainFrame frame(PlayerKind::Zelcab, m_document, player::PlayerPackage{program});
             EXPECT_FALSE(frame.OnCreate());
         }},
        {"album without its page list",
         [&](const testenv::RecordedBoxes&) {
             player::CMainFrame frame(PlayerKind::Zelcab, m_document,
                                      player::PlayerPackage{AlbumProgram(noPageList)});
             EXPECT_FALSE(frame.OnCreate());
         }},
        {"missing cover and back page",
         [&](const testenv::RecordedBoxes& recorded) {
             std::unique_ptr<player::CMainFrame> frame =
                 OpenFrame(PlayerKind::Zelcab, PlayableAlbum("[attrib]\r\n"));
             // The playable album has neither of these pages, so each lookup gives an empty name
             // and shows a box.
             EXPECT_EQ(frame->GetCoverPageFile(0), "");
             EXPECT_EQ(frame->GetCoverPageFile(1), "");
             named = {frame->ExtractFolder() + "exe_cvpg.x9k", frame->ExtractFolder() + "exe_bkpg.x9k"};
             // Whatever words the file gives, the box still names the page it misses.
             ASSERT_EQ(recorded.Boxes().size(), 2u);
             EXPECT_NE(recorded.Boxes()[0].text.find(frame->ExtractFolder() + "exe_cvpg.x9k"),
                       std::string::npos);
             EXPECT_NE(recorded.Boxes()[1].text.find(frame->ExtractFolder() + "exe_bkpg.x9k"),
                       std::string::npos);
         },
         true},
    };
    // A RecordedBoxes lives for one case only, so each case sees its own boxes, and every case has
    // to show at least one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::RecordedBoxes recorded;
        c.drive(recorded);
        EXPECT_FALSE(recorded.Boxes().empty()) << "the case shows a box";
        // For ordinary cases, every text has to be marked. The cover case instead checks each
        // box's text with the missing paths allowed, and checks that the caption stays the
        // program's name.
        if (!c.nameCaption) {
            EXPECT_EQ(recorded.Unmarked(), std::vector<std::string>{});
            continue;
        }
        for (const testenv::RecordedBoxes::Box& box : recorded.Boxes()) {
            EXPECT_TRUE(testenv::IsMarked(box.text, named)) << box.text;
            EXPECT_EQ(box.caption, "Mnemora");
        }
    }
}

}  // namespace
