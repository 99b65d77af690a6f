// An album made while ZELapp speaks a language file's language takes the player's language file
// along and names its language; the player speaks it where the receiver's desktop speaks it, and
// English elsewhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "albumview/ZELDoc.h"
#include "core/files/MessageSink.h"
#include "core/files/ResString.h"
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
#include "players/PlayerFrame.h"
#include "players/PlayerLanguage.h"
#include "tests/common/TestEnvironment.h"
#include "tests/players/AlbumFixture.h"

using namespace playertest;

namespace {

// The variables a desktop's language comes from, set for one case and given back after it.
class DesktopLocale {
public:
    DesktopLocale(const char* lang, const char* language) {
        for (const char* name : kNames)
            if (const char* value = std::getenv(name)) m_saved.emplace_back(name, value);
        for (const char* name : kNames) unsetenv(name);
        setenv("LANG", lang, 1);
        if (language) setenv("LANGUAGE", language, 1);
    }
    ~DesktopLocale() {
        for (const char* name : kNames) unsetenv(name);
        for (const auto& [name, value] : m_saved) setenv(name.c_str(), value.c_str(), 1);
    }

private:
    static constexpr const char* kNames[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    std::vector<std::pair<std::string, std::string>> m_saved;
};

class AlbumLanguageTest : public PlayerAlbumTest {
protected:
    void SetUp() override {
        PlayerAlbumTest::SetUp();
        program = testenv::MakeTempFolder("program") + "/";
        platform::OverrideProgramFolder(program);
    }
    void TearDown() override {
        platform::StringTable::DropLanguage();
        platform::OverrideProgramFolder("");
        PlayerAlbumTest::TearDown();
    }

    // The album program ZELapp makes of one photo, with what the program folder holds.
    std::string MakeAlbum() {
        EXPECT_TRUE(testenv::WriteFile(program + "qivdata.dat", "selfexe.ini\r\n"));
        EXPECT_TRUE(testenv::WriteFile(program + "selfexe.ini", "[attrib]\r\n"));
        CZipWriter skinZip;
        EXPECT_TRUE(skinZip.Create(program + CSkinArchive::kArchiveName));
        EXPECT_TRUE(skinZip.AddBuffer("button", "bkimage/btn.bmp"));
        EXPECT_TRUE(skinZip.Close());
        CSkinArchive skin(program);
        EXPECT_TRUE(skin.OpenSkinArchive());
        EXPECT_TRUE(testenv::WriteFile(program + "zelcab", "\x7f" "ELF pretend player"));
        const std::string photo = testenv::MakeTempFolder("album") + "/one.jpg";
        EXPECT_TRUE(testenv::WriteFile(photo, Jpeg(120, 90)));

        const std::string run = testenv::MakeTempFolder("run");
        zel::OutputJob job;
        job.settingsFile =
            WriteRunPlayerSettings(program, run, PlayerKind::Zelcab, AlbumSettings::Defaults()).value_or("");
        EXPECT_FALSE(job.settingsFile.empty());
        const std::optional<PlayerAlbumLanguage> language = PlayerLanguageForAlbum(program, PlayerKind::Zelcab);
        job.languageFile = language ? language->file : "";
        job.archivePath = run + "/$$$tmp";
        job.outputPath = work + "/Photo_Album.exe";
        job.outputType = zel::OutputJob::kAlbumExe;
        job.files = {run + "/exe_inpg.jpg", run + "/exe_cvpg.x9k", run + "/exe_bkpg.wma", run + "/exe_bkpg.x9k",
                     run + "/shiftSnd.wav", photo};
        CSilentSink warnings;
        const PackageBuildResult built = AlbumPackageBuildThread(job, skin, warnings);
        EXPECT_EQ(built.outcome, PackageBuildOutcome::Built);
        return job.outputPath;
    }

    std::string program;
};

TEST_F(AlbumLanguageTest, AGermanAlbumPlaysInGermanOnAGermanDesktop) {
    ASSERT_TRUE(testenv::WriteFile(program + "zelapp.lang", "language\tde\n62245\tDas Album ist fertig!\n"));
    ASSERT_TRUE(testenv::WriteFile(program + "zelcab.lang", "language\tde\n57814\tAutomatisch abspielen\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFor("zelapp").has_value());
    const std::string album = MakeAlbum();
    // The receiver's player starts in English, whatever the maker spoke.
    platform::StringTable::DropLanguage();

    struct Case {
        const char* lang;
        const char* language;  // LANGUAGE, or none
        bool german;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", nullptr, true},
        {"de_AT.UTF-8", nullptr, true},
        {"fr_FR.UTF-8", nullptr, false},
        {"fr_FR.UTF-8", "fr:de", true},   // German before English in the desktop's list
        {"de_DE.UTF-8", "en:de", false},  // English first
        {"C", "de", false},               // the C locale takes no list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + (c.language ? c.language : "-"));
        DesktopLocale desktop(c.lang, c.language);
        CZELDoc document;
        {
            player::CMainFrame frame(PlayerKind::Zelcab, document, player::PlayerPackage{album});
            ASSERT_TRUE(frame.OnCreate());
            EXPECT_EQ(platform::GetPrivateProfileString("attrib", "langid", "", frame.ExtractFolder() + "selfexe.ini"),
                      "de");
            EXPECT_EQ(frame.HasAlbumLanguage(), c.german);
            EXPECT_EQ(LoadResString(57814), c.german ? "Automatisch abspielen" : "Autoplay");
        }
        platform::StringTable::DropLanguage();
    }
}

TEST_F(AlbumLanguageTest, AnAlbumMadeInEnglishCarriesNoLanguage) {
    ASSERT_TRUE(testenv::WriteFile(program + "zelcab.lang", "language\tde\n57814\tAutomatisch abspielen\n"));
    const std::string album = MakeAlbum();
    DesktopLocale desktop("de_DE.UTF-8", nullptr);
    CZELDoc document;
    player::CMainFrame frame(PlayerKind::Zelcab, document, player::PlayerPackage{album});
    ASSERT_TRUE(frame.OnCreate());
    EXPECT_FALSE(frame.HasAlbumLanguage());
    EXPECT_EQ(FilesBelow(frame.ExtractFolder()).count("zelcab.lang"), 0u);
}

TEST(PlayerLanguage, TheOlderNumbersStillMeanChinese) {
    EXPECT_TRUE(player::AlbumSpeaksDesktopLanguage("2", {"zh_CN"}));
    EXPECT_TRUE(player::AlbumSpeaksDesktopLanguage("1", {"zh_TW"}));
    EXPECT_FALSE(player::AlbumSpeaksDesktopLanguage("1", {"zh_CN"}));
    EXPECT_FALSE(player::AlbumSpeaksDesktopLanguage("0", {"de_DE"}));
    EXPECT_FALSE(player::AlbumSpeaksDesktopLanguage("", {"de_DE"}));
}

}  // namespace
