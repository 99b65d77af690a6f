// An album made while ZELapp speaks a language file's language takes the player's language file
// along and names its language; the player speaks it where the receiver's desktop speaks it, and
// English elsewhere.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <optional>
#include <string>

#include "albumview/ZELDoc.h"
#include "core/files/MessageSink.h"
#include "core/files/ResString.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPasswordFile.h"
#include "core/formats/AlbumSettings.h"
#include "core/formats/SkinArchive.h"
#include "core/formats/ZipWriter.h"
#include "create/OutputJob.h"
#include "create/PackageBuildWorker.h"
#include "create/PlayerLanguageOutput.h"
#include "create/PlayerSettingsOutput.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "players/AlbumPasswordDlg.h"
#include "players/PlayerFrame.h"
#include "players/PlayerLanguage.h"
#include "players/PlayerStrings.h"
#include "tests/common/PretendProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/players/AlbumFixture.h"

using namespace playertest;

namespace {

// The variables a desktop's language comes from, set for one case and given back after it.
class DesktopLocale {
public:
    using Variables = std::vector<std::pair<const char*, const char*>>;
    // Saves the set values among the four names, clears all four, then sets the given ones. A
    // variable not listed is absent for the case, so an LC_ALL from the shell cannot outrank LANG.
    explicit DesktopLocale(const Variables& set) {
        for (const char* name : kNames)
            if (const char* value = std::getenv(name)) m_saved.emplace_back(name, value);
        for (const char* name : kNames) unsetenv(name);
        for (const auto& [name, value] : set) setenv(name, value, 1);
    }
    // With a null language only LANG is set; LANGUAGE stays unset.
    DesktopLocale(const char* lang, const char* language)
        : DesktopLocale(language ? Variables{{"LANG", lang}, {"LANGUAGE", language}} : Variables{{"LANG", lang}}) {}
    // Clears all four again before restoring, so a variable that was unset before the case ends
    // unset.
    ~DesktopLocale() {
        for (const char* name : kNames) unsetenv(name);
        for (const auto& [name, value] : m_saved) setenv(name.c_str(), value.c_str(), 1);
    }

private:
    // Only these four are saved and cleared; other locale variables keep the process's values.
    static constexpr const char* kNames[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    // Saved as std::string copies, since getenv's pointers may not survive the later setenv and
    // unsetenv calls.
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// What the player's password question showed, and the words the player spoke while it was up.
struct PasswordQuestion {
    QString title;
    std::string opening;  // "Opening! Please wait ..." as it would read next
};

// Answers the next password question with `typed` and OK.
QPointer<QTimer> AnswerPasswordQuestion(const QString& typed, PasswordQuestion& shown) {
    // Polls every 5 ms, which only runs while an event loop spins, such as the password dialog's
    // modal loop. shown is captured by reference and must outlive the timer. The returned QPointer
    // lets the caller delete a timer whose dialog never came.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, typed, &shown] {
        auto* dialog = dynamic_cast<player::CAlbumPasswordDlg*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        // The opening text is read while the question is up, so it shows which language the player
        // had loaded before the archive was open.
        shown = {dialog->windowTitle(), LoadResString(player::IDS_OPENING_ALBUM)};
        // The password field and OK button are found by object names "1046" and "1".
        dialog->findChild<QLineEdit*>("1046")->setText(typed);
        dialog->findChild<QPushButton*>("1")->click();
    });
    poll->start(5);
    return poll;
}

class AlbumLanguageTest : public PlayerAlbumTest {
protected:
    // Points the program folder at a fresh temp folder, so MakeAlbum's files are the only program
    // files the code under test sees.
    void SetUp() override {
        PlayerAlbumTest::SetUp();
        program = testenv::MakeTempFolder("program") + "/";
        platform::OverrideProgramFolder(program);
    }
    // Drops any loaded language and clears the program-folder override before the base restores
    // the message-box answerer.
    void TearDown() override {
        platform::StringTable::DropLanguage();
        platform::OverrideProgramFolder("");
        PlayerAlbumTest::TearDown();
    }

    // The album program ZELapp makes of one photo, with what the program folder holds; with a
    // password, a protected one.
    std::string MakeAlbum(const std::string& password = "") {
        // The program folder gets a page list naming selfexe.ini, a bare selfexe.ini, a skin
        // archive with one button entry and a pretend zelcab player.
        EXPECT_TRUE(testenv::WriteFile(program + "qivdata.dat", "selfexe.ini\r\n"));
        EXPECT_TRUE(testenv::WriteFile(program + "selfexe.ini", "[attrib]\r\n"));
        CZipWriter skinZip;
        EXPECT_TRUE(skinZip.Create(program + CSkinArchive::kArchiveName));
        EXPECT_TRUE(skinZip.AddBuffer("button", "bkimage/btn.bmp"));
        EXPECT_TRUE(skinZip.Close());
        CSkinArchive skin(program);
        EXPECT_TRUE(skin.OpenSkinArchive());
        EXPECT_TRUE(testenv::WriteFile(program + "zelcab", testenv::PretendElfProgram()));
        const std::string photo = testenv::MakeTempFolder("album") + "/one.jpg";
        EXPECT_TRUE(testenv::WriteFile(photo, Jpeg(120, 90)));

        const std::string run = testenv::MakeTempFolder("run");
        zel::OutputJob job;
        // value_or("") turns a failed settings write into an empty path, which the next check
        // reports.
        job.settingsFile =
            WriteRunPlayerSettings(program, run, PlayerKind::Zelcab, AlbumSettings::Defaults()).value_or("");
        EXPECT_FALSE(job.settingsFile.empty());
        const std::optional<PlayerAlbumLanguage> language = PlayerLanguageForAlbum(program, PlayerKind::Zelcab);
        // The album carries a language file only when PlayerLanguageForAlbum finds one for the
        // language ZELapp speaks now.
        job.languageFile = language ? language->file : "";
        job.archivePath = run + "/$$$tmp";
        job.outputPath = work + "/Photo_Album.exe";
        job.outputType = zel::OutputJob::kAlbumExe;
        // With a password the job gets a password record, with the description "Unser Sommer",
        // plus the archive password.
        if (!password.empty()) {
            job.passwordFilePath = run + "/qiv_pwd1";
            EXPECT_TRUE(WriteAlbumPasswordRecord(job.passwordFilePath, password, "Unser Sommer"));
            job.archivePassword = password;
        }
        job.files = {run + "/exe_inpg.jpg", run + "/exe_cvpg.x9k", run + "/exe_bkpg.wma", run + "/exe_bkpg.x9k",
                     run + "/shiftSnd.wav", photo};
        CSilentSink warnings;
        // CSilentSink takes the build's warnings without showing them; only the outcome is
        // checked.
        const PackageBuildResult built = AlbumPackageBuildThread(job, skin, warnings);
        EXPECT_EQ(built.outcome, PackageBuildOutcome::Built);
        return job.outputPath;
    }

    std::string program;
};

TEST_F(AlbumLanguageTest, AGermanAlbumPlaysInGermanOnAGermanDesktop) {
    // zelapp.lang makes the maker speak German, and zelcab.lang is the player file the album
    // should carry.
    ASSERT_TRUE(testenv::WriteFile(program + "zelapp.lang", "language\tde\n62245\tDas Album ist fertig!\n"));
    ASSERT_TRUE(testenv::WriteFile(program + "zelcab.lang", "language\tde\n57814\tAutomatisch abspielen\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFor("zelapp").has_value());
    const std::string album = MakeAlbum();
    // The receiver's player starts in English, whatever the maker spoke.
    platform::StringTable::DropLanguage();

    struct Case {
        DesktopLocale::Variables variables;
        bool german;
    };
    // Each case sets only its listed variables; DesktopLocale leaves the rest of LANG, LANGUAGE,
    // LC_ALL and LC_MESSAGES unset.
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, true},
        {{{"LANG", "de_AT.UTF-8"}}, true},
        {{{"LANG", "fr_FR.UTF-8"}}, false},
        {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:de"}}, true},   // German before English in the list
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en:de"}}, false},  // English first
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, false},               // the C locale takes no list
        // Messages follow the first of LC_ALL, LC_MESSAGES and LANG that is set.
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, true},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, false},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, true},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "C"}}, false},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, true},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& [name, value] : c.variables) trace += std::string(name) + "=" + value + " ";
        SCOPED_TRACE(trace);
        DesktopLocale desktop(c.variables);
        // The frame lives in the inner block, so it is destroyed before DropLanguage and the next
        // case starts with no language.
        CZELDoc document;
        {
            player::CMainFrame frame(PlayerKind::Zelcab, document, player::PlayerPackage{album});
            ASSERT_TRUE(frame.OnCreate());
            // The extracted settings name "de" in every case; only whether the player uses it
            // depends on the desktop.
            EXPECT_EQ(platform::GetPrivateProfileString("attrib", "langid", "", frame.ExtractFolder() + "selfexe.ini"),
                      "de");
            EXPECT_EQ(frame.HasAlbumLanguage(), c.german);
            // String 57814 reads German only from the album's language file; otherwise it is the
            // built-in "Autoplay".
            EXPECT_EQ(LoadResString(57814), c.german ? "Automatisch abspielen" : "Autoplay");
        }
        platform::StringTable::DropLanguage();
    }
}

// The player's texts of a German album: its first windows' words among them.
const char kGermanPlayer[] =
    "language\tde\n"
    "57810\tWarnung!\n"
    "57813\tÖffnen! Bitte warten ...\n"
    "62600\tPasswortgeschütztes Album öffnen\n"
    "62603\tDas Passwort ist falsch!\n"
    "62617\tDieses Album ist beschädigt: Sein Passwortsatz ist nicht vollständig.\n"
    "62618\tDieses Album ist beschädigt oder unvollständig. Bitten Sie den Absender, es noch einmal zu "
    "senden.\n";

// A protected album's archive is enciphered, its language file inside: the words it needs before
// it is open (the password question, its answer, the damaged-album boxes, "Opening!") come
// along outside. A German receiver reads them in German from the first window, and an album too
// damaged to open still says so in German.
TEST_F(AlbumLanguageTest, AGermanPasswordAlbumSpeaksGermanFromItsFirstWindow) {
    // zelapp.lang holds only its language line, enough to make the maker German; kGermanPlayer is
    // what the album should carry.
    ASSERT_TRUE(testenv::WriteFile(program + "zelapp.lang", "language\tde\n"));
    ASSERT_TRUE(testenv::WriteFile(program + "zelcab.lang", kGermanPlayer));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFor("zelapp").has_value());
    const std::string album = MakeAlbum("Geheim");
    platform::StringTable::DropLanguage();
    const std::string whole = testenv::ReadFile(album);
    const std::string cutShort = work + "/cut.exe";
    // Cutting the last seven bytes off the file's end gives the "cut short" album.
    ASSERT_TRUE(testenv::WriteFile(cutShort, whole.substr(0, whole.size() - 7)));
    CAlbumPackage package;
    // The package directory gives entry 0's offset. XOR with 0x20 flips the ASCII case of the
    // tag's first byte, so the tag no longer matches.
    ASSERT_EQ(package.ReadDirectory(album), kAlbumPackageDone);
    std::string damagedBytes = whole;
    damagedBytes[package.Entry(0).offset] ^= 0x20;  // the password record's tag
    const std::string damagedRecord = work + "/record.exe";
    ASSERT_TRUE(testenv::WriteFile(damagedRecord, damagedBytes));

    const QString germanTitle = "Passwortgeschütztes Album öffnen";
    struct Case {
        const char* what;
        const char* lang;
        std::string program;
        QString typed;
        // An empty title means the timer never found a dialog.
        QString title;  // empty: no question is asked
        std::vector<std::string> boxes;
        bool opens;
    };
    // The French desktop gets English words from an album made in German, including the
    // damaged-album box written in the fixture.
    const std::vector<Case> cases = {
        {"German desktop, wrong password", "de_DE.UTF-8", album, "Falsch", germanTitle,
         {"Warnung!|Das Passwort ist falsch!"}, false},
        {"German desktop, right password", "de_DE.UTF-8", album, "Geheim", germanTitle, {}, true},
        {"French desktop, wrong password", "fr_FR.UTF-8", album, "Falsch", "Open Password Protected Album",
         {"Warning!|Password is incorrect!"}, false},
        {"German desktop, damaged password record", "de_DE.UTF-8", damagedRecord, "", "",
         {"Warnung!|Dieses Album ist beschädigt: Sein Passwortsatz ist nicht vollständig."}, false},
        {"German desktop, cut short", "de_DE.UTF-8", cutShort, "", "",
         {"Warnung!|Dieses Album ist beschädigt oder unvollständig. Bitten Sie den Absender, es noch einmal zu "
          "senden."},
         false},
        {"French desktop, cut short", "fr_FR.UTF-8", cutShort, "", "", {kDamagedAlbumBox}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Only LANG is set for these cases; LANGUAGE stays unset.
        DesktopLocale desktop(c.lang, nullptr);
        PasswordQuestion shown;
        const QPointer<QTimer> answering = AnswerPasswordQuestion(c.typed, shown);
        CZELDoc document;
        {
            player::CMainFrame frame(PlayerKind::Zelcab, document, player::PlayerPackage{c.program});
            EXPECT_EQ(frame.OnCreate(), c.opens);
            // A failed open ends with kToldFailure, since a box has already told the user.
            EXPECT_EQ(frame.ExitCode(), c.opens ? 0 : player::CMainFrame::kToldFailure);
        }
        // Deletes the timer when no dialog ever came; once the timer has deleted itself the
        // QPointer is null and this deletes nothing.
        delete answering.data();
        EXPECT_EQ(shown.title.toStdString(), c.title.toStdString());
        EXPECT_EQ(boxes, c.boxes);
        if (c.opens) {
            // "Opening!" was already German while the question was up, before the enciphered
            // archive, which holds the language file, was open.
            EXPECT_EQ(shown.opening, "Öffnen! Bitte warten ...");
        }
        platform::StringTable::DropLanguage();
    }
}

// Without a whole language block behind the player (an album made before the block existed, or
// one whose block was damaged: lengths past the file or past what a language file can be) the
// player speaks what the album's archive holds, once it is open.
TEST_F(AlbumLanguageTest, WithoutAWholeLanguageBlockTheArchiveSpeaks) {
    // Little-endian by hand: byte i is (value >> 8i) & 0xff, so 200 gives C8 00 00 00.
    const auto u32 = [](uint32_t value) {
        std::string field(4, '\0');
        for (int i = 0; i < 4; ++i) field[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
        return field;
    };
    // The block is this marker, the id length, the id, the text length and the text; each case
    // damages one part.
    const std::string marker = "!QUOX_LNG!";
    const std::string text = "language\tde\n57814\tAutomatisch abspielen\n";
    AlbumFiles german = PlayableAlbum("[attrib]\r\nlangid=de\r\n");
    german["zelcab.lang"] = text;
    struct Case {
        const char* what;
        std::string block;
        bool germanArchive;
    };
    // Lengths tried: 0xfffffff0 and 0x7fffffff run past the file, an id of 200 characters, and 2 *
    // 1024 * 1024 = 2097152 for the text. The last two cases differ only in the archive, so the
    // archive alone decides.
    const Case cases[] = {
        {"an older album", "", true},
        {"id longer than the file", marker + u32(0xfffffff0) + "de", false},
        {"id longer than any language name", marker + u32(200) + std::string(200, 'd') + u32(0), false},
        {"text longer than the file", marker + u32(2) + "de" + u32(0x7fffffff) + text, false},
        {"text longer than a language file", marker + u32(2) + "de" + u32(2 * 1024 * 1024) + text, false},
        {"marker cut short", "!QUOX_L", false},
        {"marker cut short, language in the archive", "!QUOX_L", true},
    };
    // One German desktop for every case, so only the block and the archive vary.
    DesktopLocale desktop("de_DE.UTF-8", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = work + "/$$$tmp";
        // The German archive has langid=de and its own zelcab.lang; the other has an empty
        // [attrib] section.
        ASSERT_TRUE(WriteAlbumArchive(archive, c.germanArchive ? german : PlayableAlbum("[attrib]\r\n")));
        const std::string album =
            CraftPackage(work + "/block.exe", {{"$$$tmp", testenv::ReadFile(archive)}}, c.block);
        CZELDoc document;
        {
            player::CMainFrame frame(PlayerKind::Zelcab, document, player::PlayerPackage{album});
            ASSERT_TRUE(frame.OnCreate());
            EXPECT_EQ(frame.HasAlbumLanguage(), c.germanArchive);
            EXPECT_EQ(LoadResString(57814), c.germanArchive ? "Automatisch abspielen" : "Autoplay");
        }
        platform::StringTable::DropLanguage();
    }
}

TEST_F(AlbumLanguageTest, AnAlbumMadeInEnglishCarriesNoLanguage) {
    // No zelapp.lang is loaded, so the maker speaks English; the zelcab.lang in the program folder
    // must stay out of the album.
    ASSERT_TRUE(testenv::WriteFile(program + "zelcab.lang", "language\tde\n57814\tAutomatisch abspielen\n"));
    const std::string album = MakeAlbum();
    DesktopLocale desktop("de_DE.UTF-8", nullptr);
    CZELDoc document;
    player::CMainFrame frame(PlayerKind::Zelcab, document, player::PlayerPackage{album});
    ASSERT_TRUE(frame.OnCreate());
    EXPECT_FALSE(frame.HasAlbumLanguage());
    // The extracted folder holds no zelcab.lang, so the package carried none.
    EXPECT_EQ(FilesBelow(frame.ExtractFolder()).count("zelcab.lang"), 0u);
}

TEST(PlayerLanguage, TheOlderNumbersStillMeanChinese) {
    // Numeric ids: "2" matches zh_CN and "1" matches zh_TW only; "0" and an empty id match the
    // German desktop in no case.
    EXPECT_TRUE(player::AlbumSpeaksDesktopLanguage("2", {"zh_CN"}));
    EXPECT_TRUE(player::AlbumSpeaksDesktopLanguage("1", {"zh_TW"}));
    EXPECT_FALSE(player::AlbumSpeaksDesktopLanguage("1", {"zh_CN"}));
    EXPECT_FALSE(player::AlbumSpeaksDesktopLanguage("0", {"de_DE"}));
    EXPECT_FALSE(player::AlbumSpeaksDesktopLanguage("", {"de_DE"}));
}

}  // namespace
