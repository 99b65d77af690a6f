#include <gtest/gtest.h>

#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/formats/ThemeTables.h"
#include "core/image/DibHelpers.h"
#include "core/image/PackedDibFile.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/BmpFixtures.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/MainFrame.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

constexpr const char* kTheme = "Snowy Day";

// A frame whose program folder holds the skin with a 4 x 2 blue inside-page picture and, unless
// told otherwise, the stand-in editor under the editor's name.
struct EditorFrame {
    std::string program;
    CZELApp app;
    std::unique_ptr<CMainFrame> frame;
    std::string photos = testenv::MakeTempFolder("photos");
    std::string log = testenv::MakeTempFolder("log") + "/stand-in.log";

    explicit EditorFrame(bool withEditor = true) : program(MakeProgram()) {
        if (withEditor)
            fs::create_symlink(EDITOR_STAND_IN, program + "/x9kimager");
        app.OpenSkinArchive();
        frame = std::make_unique<CMainFrame>(nullptr, nullptr);
        setenv("MNEMORA_STANDIN_LOG", log.c_str(), 1);
        unsetenv("MNEMORA_STANDIN_SLEEP_MS");
    }
    ~EditorFrame() {
        unsetenv("MNEMORA_STANDIN_ACTION");
        unsetenv("MNEMORA_STANDIN_SLEEP_MS");
        platform::OverrideProgramFolder("");
    }

    static std::string MakeProgram() {
        const uint32_t blue[8] = {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF,
                                  0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF};
        return zeltest::MakeProgramFolder(
            zeltest::SkinBody(8), zeltest::SkinHeader(),
            {{std::string("insidepg/") + kTheme + ".bmp", bmpfixture::MakeBmp24(4, 2, blue)}});
    }

    std::string Photo(const std::string& name, const std::string& bytes = "photo") {
        const std::string path = photos + "/" + name;
        testenv::WriteFile(path, bytes);
        return path;
    }
    std::vector<std::string> IniFilesLeft() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(program))
            if (entry.path().extension() == ".ini")
                names.push_back(entry.path().filename().string());
        return names;
    }
    std::string Log() const { return testenv::ReadFile(log); }
};

void Act(const char* action) { setenv("MNEMORA_STANDIN_ACTION", action, 1); }

}  // namespace

TEST(MainFrameEditor, BackgroundIsABmpNamedAfterTheInsidePagePicture) {
    EditorFrame fixture;
    const std::string path = fixture.frame->MakeEditorBackground(kTheme);
    EXPECT_EQ(path, fixture.app.m_SkinArchive.ScratchFolder() + "/insidepg/" + kTheme + ".bmp.jpg");
    const PackedDib dib = ReadDibPath(path);
    ASSERT_EQ(GetDibWidth(dib), 978);
    ASSERT_EQ(GetDibHeight(dib), 622);
    const QImage shown = DibToImage(dib);
    EXPECT_EQ(shown.pixel(3, 1) & 0xFFFFFF, 0x0000FFu);
    const COLORREF color = GetThemeColor(kTheme);
    EXPECT_EQ(shown.pixel(4, 0) & 0xFFFFFF,
              uint32_t(GetRValue(color)) << 16 | GetGValue(color) << 8 | GetBValue(color));

    // A theme the skin has no picture for still gets its plain page colour.
    const std::string plain = fixture.frame->MakeEditorBackground("No Such Theme");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(DibToImage(ReadDibPath(plain)).pixel(0, 0) & 0xFFFFFF, 0xE7F7FFu);
}

TEST(MainFrameEditor, AlbumPageGoesOverInATmpIniThatIsGoneAfterwards) {
    EditorFrame fixture;
    const std::string photo = fixture.Photo("my \"best\" photo; $(rm -rf x).jpg");
    Act("write");
    EXPECT_EQ(fixture.frame->EditAlbumPage(photo, kTheme), 1);

    const std::string page = fixture.photos + "/my \"best\" photo; $(rm -rf x).x9k";
    EXPECT_EQ(testenv::ReadFile(page), "edited by the stand-in");
    EXPECT_TRUE(fixture.IniFilesLeft().empty());
    std::istringstream log(fixture.Log());
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "argc 2");
    std::getline(log, line);
    EXPECT_EQ(line.rfind("arg " + platform::ProgramFolder() + "tmp", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 4), ".ini");
    std::getline(log, line);
    EXPECT_EQ(line, "page " + page);
    std::getline(log, line);
    EXPECT_EQ(line, "photo " + photo);
    std::getline(log, line);
    EXPECT_EQ(line, "background " + fixture.app.m_SkinArchive.ScratchFolder() + "/insidepg/" +
                        kTheme + ".bmp.jpg");
    std::getline(log, line);
    EXPECT_EQ(line, "rect 170 39 898 585");
}

TEST(MainFrameEditor, AnswerTellsWhetherTheEditedFileChanged) {
    struct Case {
        const char* action;
        bool pageBefore;
        int pageAnswer;
        int photoAnswer;
    };
    const Case cases[] = {
        {"write", false, 1, 1}, {"write", true, 1, 1},   {"keep", true, 0, 0},
        {"keep", false, 0, 0},  {"resave", true, 1, 1}, {"delete", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.pageBefore ? " page there" : " no page"));
        EditorFrame fixture;
        const std::string photo = fixture.Photo("p.jpg");
        if (c.pageBefore)
            testenv::WriteFile(fixture.photos + "/p.x9k", "old page");
        Act(c.action);
        EXPECT_EQ(fixture.frame->EditAlbumPage(photo, kTheme), c.pageAnswer);
        EXPECT_EQ(fixture.frame->EditPhoto(photo), c.photoAnswer);
    }
}

TEST(MainFrameEditor, MissingEditorAnswersZeroAndLeavesNoIni) {
    EditorFrame fixture(false);
    fixture.frame->show();
    const std::string photo = fixture.Photo("p.jpg");
    EXPECT_EQ(fixture.frame->EditAlbumPage(photo, kTheme), 0);
    EXPECT_EQ(fixture.frame->EditPhoto(photo), 0);
    EXPECT_TRUE(fixture.IniFilesLeft().empty());
    EXPECT_FALSE(fs::exists(fixture.photos + "/p.x9k"));
    EXPECT_TRUE(fixture.frame->isVisible());
}

TEST(MainFrameEditor, FrameIsHiddenWhileTheEditorRunsAndTimersStillRun) {
    EditorFrame fixture;
    fixture.frame->show();
    const std::string photo = fixture.Photo("p.jpg");
    Act("write");
    setenv("MNEMORA_STANDIN_SLEEP_MS", "1000", 1);
    bool fired = false, visibleMeanwhile = true;
    QTimer::singleShot(50, fixture.frame.get(), [&] {
        fired = true;
        visibleMeanwhile = fixture.frame->isVisible();
    });
    EXPECT_EQ(fixture.frame->EditPhoto(photo), 1);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(visibleMeanwhile);
    EXPECT_TRUE(fixture.frame->isVisible());
}
