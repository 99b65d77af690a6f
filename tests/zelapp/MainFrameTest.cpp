#include "zelapp/MainFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <map>

#include "core/formats/ThemeTables.h"
#include "core/image/DibHelpers.h"
#include "platform/Paths.h"
#include "tests/common/OutsideOutline.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "albumview/BookFrameGeometry.h"
#include "albumview/BookFrameSkin.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

constexpr QRgb kMaskColour = testenv::kSkinMaskColour;

// A view that counts the messages the frame sends it. It draws the skin's mask colour to its
// edges, as the organizer draws the skin under its controls.
class RecordingView : public QWidget {
public:
    explicit RecordingView(QWidget* parent) : QWidget(parent) {}
    std::vector<std::pair<unsigned, WPARAM>> received;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(kMaskColour)); }

    bool event(QEvent* event) override {
        if (event->type() != platform::CUserMessageEvent::EventType())
            return QWidget::event(event);
        auto* message = static_cast<platform::CUserMessageEvent*>(event);
        received.emplace_back(message->Message(), message->WParam());
        return true;
    }
};

struct FrameFixture {
    std::string program;
    CZELApp app;
    RecordingView* organizer = nullptr;
    int albumViewsMade = 0;
    std::unique_ptr<CMainFrame> frame;

    explicit FrameFixture(bool withAlbumView = true,
                          const std::map<std::string, std::string>& entries = {})
        : program(
              zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader(), entries)) {
        app.OpenSkinArchive();
        app.m_Account.m_OptionBlock.root = testenv::MakeTempFolder("root") + "/Folder-Album";
        app.m_szMusicDir = app.AlbumRoot() + "/Background Music";
        ViewFactory album;
        if (withAlbumView)
            album = [this](CMainFrame& f) {
                ++albumViewsMade;
                return new RecordingView(&f);
            };
        frame = std::make_unique<CMainFrame>(
            [this](CMainFrame& f) { return organizer = new RecordingView(&f); }, album);
    }
};

unsigned Count(const RecordingView* view, unsigned message) {
    unsigned n = 0;
    for (const auto& received : view->received) n += received.first == message;
    return n;
}

}  // namespace

TEST(MainFrameSkin, OutlineIsCutAtTheRedMarginCornerAndHeader) {
    const int width = 800, height = SkinHeightForWidth(width);
    const FrameSkin skin = ComposeFrameSkin(width, BitmapToDib(zeltest::SkinBody(8), BI_RGB, 24),
                                            BitmapToDib(zeltest::SkinHeader(), BI_RGB, 24));
    ASSERT_FALSE(skin.dib.IsNull());
    EXPECT_EQ(GetDibWidth(skin.dib), width);
    EXPECT_EQ(GetDibHeight(skin.dib), height);
    // The body is stretched by 786/994, so 8 red pixels become 6.
    EXPECT_EQ(skin.skinLeft, 6);

    const QRegion whole = FrameRegionFromSkin(skin.dib, 1);
    EXPECT_TRUE(whole.contains(QPoint(0, 10))) << "the header reaches the left edge";
    EXPECT_FALSE(whole.contains(QPoint(3, 300))) << "the red margin is cut away";
    EXPECT_TRUE(whole.contains(QPoint(6, 300)));
    EXPECT_FALSE(whole.contains(QPoint(2, height - 5))) << "the bottom-left corner is cut away";
    EXPECT_TRUE(whole.contains(QPoint(width - 1, height - 1)));

    const QRegion noHeader = FrameRegionFromSkin(skin.dib, 0);
    EXPECT_FALSE(noHeader.contains(QPoint(400, 10)));
    EXPECT_TRUE(noHeader.contains(QPoint(400, 300)));
    EXPECT_EQ(noHeader.boundingRect().top(), kSkinHeaderHeight);
}

TEST(MainFrameSkin, MissingPicturesLeaveABlackSkinStillShaped) {
    const FrameSkin skin = ComposeFrameSkin(600, PackedDib(), PackedDib());
    ASSERT_FALSE(skin.dib.IsNull());
    EXPECT_EQ(skin.skinLeft, 0);
    EXPECT_EQ(FrameRegionFromSkin(skin.dib, 1).boundingRect(),
              QRect(0, 0, 600, SkinHeightForWidth(600)));
}

TEST(MainFrame, SizeRuleShapeAndRelayoutOnEveryUpdate) {
    FrameFixture f;
    CMainFrame& frame = *f.frame;
    EXPECT_EQ(frame.size(), QSize(800, 571));
    EXPECT_EQ(frame.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(frame.m_nSkinLeft, 6);
    EXPECT_FALSE(frame.mask().contains(QPoint(2, 300)));
    ASSERT_EQ(Count(f.organizer, UM_RELAYOUT), 1u);

    struct Case {
        RECT requested;
        QSize expected;
    } cases[] = {{{0, 0, 1200, 900}, {1008, 701}}, {{0, 0, 500, 445}, {600, 445}}};
    for (const Case& c : cases) {
        RECT rect = c.requested;
        frame.UpdateFrameRegion(0, rect);
        EXPECT_EQ(QSize(rect.Width(), rect.Height()), c.expected);
        EXPECT_EQ(frame.size(), c.expected);
        EXPECT_EQ(GetDibWidth(frame.m_pSkinDib), c.expected.width());
        EXPECT_EQ(frame.m_nRegionForm, 0);
        EXPECT_FALSE(frame.mask().contains(QPoint(300, 10))) << "header band left out";
    }
    EXPECT_EQ(f.organizer->received.back(), std::make_pair(UM_RELAYOUT, WPARAM{0}));
    EXPECT_EQ(Count(f.organizer, UM_RELAYOUT), 3u);
}

// Offscreen, as on Wayland, the window system does not cut the window: what it shows outside the
// outline is what the program drew there.
TEST(MainFrame, NothingOutsideTheOutlineShowsTheSkinsMaskColour) {
    FrameFixture f;
    CMainFrame& frame = *f.frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, testenv::kEventLimitMs));
    for (const int form : {1, 0}) {
        SCOPED_TRACE(form);
        RECT rect{frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
        frame.UpdateFrameRegion(form, rect);
        QApplication::processEvents();
        const testenv::OutsideOutline outside = testenv::CountOutsideOutline(frame);
        EXPECT_GT(outside.pixels, 0);
        EXPECT_EQ(outside.maskColoured, 0);
        const QImage shown = frame.screen()->grabWindow(frame.winId()).toImage();
        EXPECT_EQ(shown.pixel(400, 300) | 0xFF000000, kMaskColour) << "the view shows inside";
    }
}

TEST(MainFrame, SwitchSectionCreatesTheAlbumViewOnceAndNeedsPages) {
    FrameFixture f;
    CMainFrame& frame = *f.frame;
    EXPECT_EQ(frame.SwitchSection(0), 0) << "the organizer is already shown";
    EXPECT_EQ(frame.SwitchSection(1), 0) << "no pages";
    EXPECT_EQ(f.albumViewsMade, 0);

    const std::string album = testenv::MakeTempFolder("album");
    AlbumSettings own = AlbumSettings::Defaults();
    own.insideTheme = "Dream Sky";
    ASSERT_TRUE(WriteAlbumSettingsFile(album + "/qiv_set.dat", own));
    frame.m_PageList = {QString::fromStdString(album + "/a.jpg")};
    EXPECT_EQ(frame.SwitchSection(1), 1);
    EXPECT_EQ(frame.m_nSection, 2);
    EXPECT_EQ(frame.m_WorkingSettings.insideTheme, "Dream Sky");
    EXPECT_EQ(frame.SwitchSection(1), 0);
    EXPECT_EQ(frame.SwitchSection(0), 1);
    const size_t before = f.organizer->received.size();
    EXPECT_EQ(frame.SwitchSection(1), 1);
    EXPECT_EQ(f.albumViewsMade, 1);
    EXPECT_EQ(frame.SwitchSection(0), 1);
    ASSERT_EQ(f.organizer->received.size(), before + 3);
    EXPECT_EQ(f.organizer->received[before + 1].first, UM_RESTART_MUSIC);
    EXPECT_EQ(f.organizer->received[before + 2].first, UM_REFRESH_PREVIEW);

    FrameFixture noAlbumView(false);
    noAlbumView.frame->m_PageList = frame.m_PageList;
    EXPECT_EQ(noAlbumView.frame->SwitchSection(1), 0);
    EXPECT_EQ(noAlbumView.frame->m_nSection, 1);
}

TEST(MainFrame, FlipSoundComesFromTheChosenRecordAndTheSkin) {
    FrameFixture f(true, {{"bksound/Flipping - Normal.wav", "RIFF"}});
    CMainFrame& frame = *f.frame;
    std::string path = "stale";
    frame.m_OrgSettings.flipSound.clear();
    frame.m_WorkingSettings.flipSound = "Flipping - Normal";
    EXPECT_EQ(frame.GetFlipSoundPath(path, 1), 0) << "the organizer's record is silent";
    EXPECT_EQ(path, "");
    EXPECT_EQ(frame.GetFlipSoundPath(path, 0), 1);
    EXPECT_EQ(path, f.program + "qivbktmp/bksound/Flipping - Normal.wav");
    EXPECT_EQ(testenv::ReadFile(path), "RIFF");
    EXPECT_EQ(frame.GetFlipSoundPath(path, 0), 1) << "the extracted copy serves again";

    frame.m_WorkingSettings.flipSound = "Flipping - Fast";
    EXPECT_EQ(frame.GetFlipSoundPath(path, 0), 0) << "the skin holds no such sound";
}

TEST(MainFrame, FlipParameterFileComesFromTheSkin) {
    FrameFixture f(true, {{"flip/qiv120.ini", "[SETTING]"}});
    EXPECT_EQ(GetFlipIniPath(1, 2, 0), f.program + "qivbktmp/flip/qiv120.ini");
    EXPECT_EQ(testenv::ReadFile(GetFlipIniPath(1, 2, 0)), "[SETTING]");
    EXPECT_EQ(GetFlipIniPath(1, 2, 1), "");
}

TEST(MainFrame, ThemeColourAndMusicPath) {
    FrameFixture f;
    f.frame->m_WorkingSettings.insideTheme = "simple BLUE";
    EXPECT_EQ(f.frame->GetInsideThemeColor(), RGB(198, 223, 239));
    EXPECT_EQ(GetThemeColor("No Such Theme"), RGB(231, 247, 255));
    f.frame->m_WorkingSettings.music = "Jazz/song.mp3";
    EXPECT_EQ(f.frame->GetMusicPath(), f.app.m_szMusicDir + "/Jazz/song.mp3");
}

TEST(MainFrame, AlbumSettingsDialogEditsTheChosenRecord) {
    FrameFixture f;
    CMainFrame& frame = *f.frame;
    const std::string album = testenv::MakeTempFolder("album");
    frame.m_PageList = {QString::fromStdString(album + "/a.jpg")};
    frame.show();
    ASSERT_EQ(frame.SwitchSection(1), 1);
    QWidget* albumView = frame.m_pAlbumView;
    auto* albumRecorder = static_cast<RecordingView*>(albumView);

    const std::string song = f.app.m_szMusicDir + "/Jazz/song.mp3";
    ASSERT_TRUE(testenv::WriteFile(song, "ID3"));
    AlbumSettingsDialogData seen;
    frame.SetAlbumSettingsDialog([&](QWidget*, AlbumSettingsDialogData& d) {
        seen = d;
        d.autoplayIndex = 4;
        d.musicPath = song;
        return true;
    });
    // Only the autoplay time and music changed: no reload, but the music restarts.
    EXPECT_EQ(platform::SendUserMessage(&frame, UM_ALBUM_SETTINGS, 0, 0), 0);
    EXPECT_EQ(seen.title, "Setting");
    EXPECT_EQ(seen.autoplayIndex, 1);
    EXPECT_EQ(Count(albumRecorder, UM_RELOAD_PAGE), 0u);
    EXPECT_EQ(Count(albumRecorder, UM_RESTART_MUSIC), 1u);
    const auto written = ReadAlbumSettingsFile(album + "/qiv_set.dat");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->autoplaySeconds, 5);
    EXPECT_EQ(written->music, "Jazz/song.mp3");
    EXPECT_EQ(frame.m_WorkingSettings, *written);

    // The organizer's record: an inside-page change reloads the organizer's page.
    frame.SetAlbumSettingsDialog([&](QWidget*, AlbumSettingsDialogData& d) {
        seen = d;
        d.insideTheme = "Dream Sky";
        d.coverTheme = "User Edited Cover";
        d.musicPath = "/elsewhere/song.mp3";
        return true;
    });
    const std::string cover = frame.m_OrgSettings.coverTheme;
    frame.ApplyAlbumSettings(2, 0);
    EXPECT_EQ(seen.title, "Mnemora Setting");
    EXPECT_EQ(frame.m_OrgSettings.insideTheme, "Dream Sky");
    EXPECT_EQ(frame.m_OrgSettings.coverTheme, cover) << "a user-edited cover is never stored";
    EXPECT_EQ(frame.m_OrgSettings.music, "");
    EXPECT_EQ(Count(f.organizer, UM_RELOAD_PAGE), 1u);
    EXPECT_TRUE(ReadAlbumSettingsFile(f.program + "org_set.dat").has_value());

    // Cancel changes nothing and still restarts the album's music.
    frame.SetAlbumSettingsDialog([](QWidget*, AlbumSettingsDialogData&) { return false; });
    const AlbumSettings before = frame.m_DefaultSettings;
    frame.ApplyAlbumSettings(1, 0);
    EXPECT_EQ(frame.m_DefaultSettings, before);
    frame.ApplyAlbumSettings(0, 0);
    EXPECT_EQ(Count(albumRecorder, UM_RESTART_MUSIC), 2u);
}

TEST(MainFrame, DisplayChangeAcrossTheStartWidthClassAsksForARestart) {
    EXPECT_TRUE(DisplayChangeNeedsRestart(false, 1024));
    EXPECT_FALSE(DisplayChangeNeedsRestart(false, 800));
    EXPECT_TRUE(DisplayChangeNeedsRestart(true, 1023));
    EXPECT_FALSE(DisplayChangeNeedsRestart(true, 1280));

    FrameFixture f;
    zeltest::ScriptedMessageBoxes boxes;
    f.frame->m_bLargeScreen = false;  // started at 800 x 600
    for (int width : {1024, 800, 1280}) f.frame->OnDisplayChange(width);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "For this new display setting, you must restart Mnemora.");
    EXPECT_EQ(boxes.shown[0].caption, "Information!");
}

TEST(MainFrame, SettingsAreSavedWhenTheWindowCloses) {
    FrameFixture f;
    f.frame->m_DefaultSettings.autoplaySeconds = 9;
    f.frame->close();
    const auto saved = ReadAlbumSettingsFile(f.program + "album_set.dat");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->autoplaySeconds, 9);
    EXPECT_TRUE(fs::exists(f.program + "org_set.dat"));
}
