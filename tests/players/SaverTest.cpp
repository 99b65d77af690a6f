/*
 * Tests that the screen saver round-trips through its build and its player. A job of pages and
 * settings goes through ScreenSaverBuildThread into a .scr file, and UnpackSaverAlbum reads that
 * file back into a SaverAlbum of pictures, settings and an extraction folder, which
 * RemoveExtractionFolder deletes. The same SaverAlbum also feeds CSaverWindow directly, without a
 * package. The other tests check the player's parts on their own: reading settings with fallbacks,
 * painting transitions, framing pictures, refusing a bad archive entry, and ending on input.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <filesystem>

#include "core/formats/PageList.h"
#include "core/formats/ScreenSaverSettings.h"
#include "core/files/TempFolder.h"
#include "create/OutputDestination.h"
#include "create/ScreenSaverBuild.h"
#include "players/ExtractionFolder.h"
#include "players/SaverAlbum.h"
#include "players/SaverTransition.h"
#include "players/SaverWindow.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/core/TiffFixtures.h"
#include "tests/players/AlbumFixture.h"

namespace fs = std::filesystem;
using testenv::MakeTempFolder;

namespace {

// Returns the path so that a call can sit in a list of page paths in place of a path; the picture
// is 40x30 and one colour.
std::string SavePicture(const std::string& path, QColor color) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(color);
    picture.save(QString::fromStdString(path), "JPG");
    return path;
}

}  // namespace

TEST(ScreenSaver, PackageCarriesThePagesThatCouldBeMadeAndTheSaverPlaysThem) {
    const std::string album = MakeTempFolder("album");
    const std::string out = MakeTempFolder("out");
    COutputRunFolder run;
    ASSERT_TRUE(run.IsValid());
    ScreenSaverJob job;
    // The list holds paths only, so c.tif and broken.tif may be written after it, as long as both
    // exist before the build runs.
    job.pages = {SavePicture(album + "/a.jpg", Qt::red), album + "/broken.tif",
                 album + "/c.tif"};
    ASSERT_TRUE(tifffixture::WriteRgbTiff(album + "/c.tif", 40, 30));
    testenv::WriteFile(album + "/broken.tif", "not a tiff");
    job.runFolder = run.Path();
    job.settingsFile = run.Path() + "/selfexe.ini";
    ScreenSaverSettings settings;
    settings.seconds = 30;
    settings.effect = 5;
    // The build reads these settings from the file, and the unpacked album must give back the same
    // 30 and 5.
    ASSERT_TRUE(WriteScreenSaverSettings(job.settingsFile, settings));
    job.saverProgram = out + "/saver-stand-in";
    testenv::WriteFile(job.saverProgram, "SAVER PROGRAM");
    job.outputPath = out + "/My Saver.scr";
    std::vector<std::string> steps;
    job.progressStep = [&](const std::string& name) { steps.push_back(name); };
    // Called directly and returning its result, so every progress step is in `steps` by the time
    // it returns.
    const ScreenSaverBuildResult result = ScreenSaverBuildThread(job);
    ASSERT_TRUE(result.written);
    // Three pages with one unreadable gives 2.
    EXPECT_EQ(result.pagesPacked, 2);
    EXPECT_EQ(steps.front(), "selfexe.ini");
    EXPECT_EQ(steps.back(), "userdata.dat");

    player::SaverAlbum unpacked;
    ASSERT_TRUE(player::UnpackSaverAlbum(job.outputPath, unpacked));
    ASSERT_EQ(unpacked.pictures.size(), 2u) << "the broken TIFF is left out, the order kept";
    EXPECT_EQ(fs::path(unpacked.pictures[0]).filename(), "a.jpg");
    // rfind with position 0 only matches at the start, so comparing it to 0 is a starts-with test.
    EXPECT_EQ(fs::path(unpacked.pictures[1]).filename().string().rfind("qivphoto", 0), 0u)
        << "a TIFF goes in as a JPEG of a made-up name";
    EXPECT_EQ(fs::path(unpacked.pictures[1]).extension(), "");
    // The name has no extension, so the format is named outright; a width of 40 shows the
    // converted picture kept its size.
    EXPECT_TRUE(QImage(QString::fromStdString(unpacked.pictures[1]), "JPG").width() == 40);
    EXPECT_EQ(unpacked.settings.seconds, 30);
    EXPECT_EQ(unpacked.settings.effect, 5);
    player::RemoveExtractionFolder(unpacked.folder);
    EXPECT_FALSE(fs::exists(unpacked.folder));

    player::SaverAlbum none;
    // A file that carries no album makes the unpack report failure.
    EXPECT_FALSE(player::UnpackSaverAlbum(job.saverProgram, none)) << "a program without an album";
}

TEST(ScreenSaver, SettingsOutOfRangeFallBack) {
    const std::string file = MakeTempFolder("ini") + "/selfexe.ini";
    // srt=31, scrdura=7 and screffects=9 are expected to fall back to 2, 1 and 0, while
    // screnlarge=1 is kept.
    testenv::WriteFile(file, "[attrib]\r\nsrt=31\r\nscrenlarge=1\r\nscrdura=7\r\nscreffects=9\r\n");
    const ScreenSaverSettings read = ReadScreenSaverSettings(file);
    EXPECT_EQ(read.seconds, 2);
    EXPECT_EQ(read.enlarge, 1);
    EXPECT_EQ(read.duration, 1);
    EXPECT_EQ(read.effect, 0);
    EXPECT_EQ(read.TransitionMilliseconds(), 1000);
}

TEST(ScreenSaver, EveryTransitionStartsOnTheOldPictureAndEndsOnTheNew) {
    QImage from(64, 48, QImage::Format_RGB32), to(64, 48, QImage::Format_RGB32);
    from.fill(Qt::red);
    to.fill(Qt::blue);
    // Effect 0 is left out, so each effect from 1 up to kSaverEffectCount - 1 is checked at two
    // corners and the centre.
    for (int effect = 1; effect < player::kSaverEffectCount; ++effect) {
        for (double progress : {0.0, 1.0}) {
            QImage canvas(64, 48, QImage::Format_RGB32);
            QPainter painter(&canvas);
            player::PaintTransition(painter, from, to, effect, progress);
            painter.end();
            const QColor expected = progress == 0 ? Qt::red : Qt::blue;
            for (QPoint at : {QPoint(0, 0), QPoint(32, 24), QPoint(63, 47)})
                EXPECT_EQ(canvas.pixelColor(at), expected) << "effect " << effect << " at " << progress;
        }
    }
    // Half way, the circle that grows from the centre shows the new picture there only.
    QImage canvas(64, 48, QImage::Format_RGB32);
    QPainter painter(&canvas);
    player::PaintTransition(painter, from, to, player::kEffectCircleFadeIn, 0.5);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(32, 24), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::red));
}

TEST(ScreenSaver, FramesFitOrCentreWithoutStretching) {
    QImage wide(200, 50, QImage::Format_RGB32);
    wide.fill(Qt::white);
    // The 200x50 picture fitted into 100x100 scales by half to 100x25 and is centred at about rows
    // 37 to 62, so (50,10) falls on the black border.
    const QImage fitted = player::SaverFrame(wide, QSize(100, 100), true);
    EXPECT_EQ(fitted.size(), QSize(100, 100));
    EXPECT_EQ(fitted.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_EQ(fitted.pixelColor(50, 10), QColor(Qt::black)) << "kept its proportions";
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::white);
    // Left at 10x10 and centred, the picture covers about 45 to 54, so (40,40) is outside it and
    // (50,50) inside.
    const QImage centred = player::SaverFrame(small, QSize(100, 100), false);
    EXPECT_EQ(centred.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_EQ(centred.pixelColor(40, 40), QColor(Qt::black)) << "not enlarged";
}

TEST(ScreenSaver, AnArchiveEntryNamedLikeTheArchiveItselfIsRefused) {
    // Unpacked, such an entry would overwrite the archive while it is being read.
    const std::string work = MakeTempFolder("named-like-archive");
    // The inner archive carries an entry named $$$tmp, the same name the outer package gives the
    // archive itself.
    ASSERT_TRUE(playertest::WriteAlbumArchive(work + "/$$$tmp", {{"userdata.dat", "a.jpg\r\n"},
                                                                 {"a.jpg", playertest::Jpeg(40, 30)},
                                                                 {"$$$tmp", "not the archive"}}));
    const std::string saver = playertest::CraftPackage(
        work + "/My Saver.scr", {{"$$$tmp", testenv::ReadFile(work + "/$$$tmp")}});
    player::SaverAlbum album;
    EXPECT_FALSE(player::UnpackSaverAlbum(saver, album));
    std::string temp;
    ASSERT_TRUE(GetTempFolder(temp));
    // A starts-with test on each name in the temp folder, so a failed unpack must also remove any
    // zeltmp0 folder it began.
    for (const auto& item : fs::directory_iterator(temp))
        EXPECT_NE(item.path().filename().string().rfind("zeltmp0", 0), 0u) << "no folder is left behind";
}

// The saver has no buttons: standing alone, the first click, key or pointer move ends it. Inside
// the window xscreensaver hands over, xscreensaver decides.
TEST(ScreenSaver, StandingAloneTheFirstInputEndsIt) {
    const std::string folder = MakeTempFolder("saver-input");
    enum class Input { Click, Key, Move };
    struct Case {
        const char* what;
        Input input;
        bool standingAlone;
    };
    for (const Case& c : {Case{"click", Input::Click, true}, Case{"key", Input::Key, true},
                          Case{"move", Input::Move, true}, Case{"click inside xscreensaver", Input::Click, false}}) {
        SCOPED_TRACE(c.what);
        player::SaverAlbum album;
        album.pictures = {SavePicture(folder + "/a.jpg", Qt::red)};
        // The second argument says whether the window stands alone or sits inside one that
        // xscreensaver hands over.
        player::CSaverWindow window(album, c.standingAlone);
        window.resize(160, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testenv::kEventLimitMs));
        // Start comes only after the window is exposed, so the input below reaches a running
        // saver.
        window.Start();
        switch (c.input) {
        case Input::Click: QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(80, 60)); break;
        case Input::Key: QTest::keyClick(&window, Qt::Key_Space); break;
        case Input::Move:
            // The first move only says where the pointer rests; the next one beyond a shake ends.
            for (const QPointF at : {QPointF(80, 60), QPointF(120, 90)}) {
                QMouseEvent move(QEvent::MouseMove, at, window.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(&window, &move);
            }
            break;
        }
        if (c.standingAlone) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, testenv::kEventLimitMs));
        } else {
            // One pass of the event loop gives the window its chance to react; inside xscreensaver
            // it must still be showing afterwards.
            QApplication::processEvents();
            EXPECT_TRUE(window.isVisible());
        }
    }
}
