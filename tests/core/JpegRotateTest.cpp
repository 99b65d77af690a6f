#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/core/ExifFixtures.h"
#include "tests/core/JpegFixtures.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <cstring>
#include <vector>

namespace {

using jpegfixture::MakeJpeg;
using jpegfixture::Options;

// libjpeg-turbo's own lossless turn (-copy all, no trimming), the reference our output must
// match byte for byte.
std::string Jpegtran(const std::string& source, const QStringList& operation) {
    QProcess process;
    process.start("jpegtran", QStringList{"-copy", "all"} + operation + QStringList{QString::fromStdString(source)});
    if (!process.waitForFinished(testenv::kEventLimitMs) || process.exitCode() != 0)
        return {};
    QByteArray out = process.readAllStandardOutput();
    return std::string(out.constData(), out.size());
}

Options PhotoWithSegments(int width, int height) {
    Options o;
    o.width = width;
    o.height = height;
    o.segments.push_back({0xE1, std::string("Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0", 20)});
    o.segments.push_back({0xFE, "Taken at the lake"});
    return o;
}

std::string Turned(const std::string& source, int angle) {
    const std::string turned = source + ".turned";
    if (RotateJpegLossless(source, angle, turned) != TRUE) return {};
    return testenv::ReadFile(turned);
}

struct Layout {
    const char* name;
    Options options;
};

// Every coding a photo may come in, at sides that leave part coding units at the right and
// bottom (the blocks there are moved as jpegtran moves them) and at whole ones.
std::vector<Layout> Layouts() {
    std::vector<Layout> layouts;
    auto add = [&](const char* name, int width, int height, auto change) {
        Options o = PhotoWithSegments(width, height);
        change(o);
        layouts.push_back({name, o});
    };
    add("4:2:0 whole units", 64, 48, [](Options&) {});
    add("4:2:0", 37, 29, [](Options&) {});
    add("4:4:4", 45, 27, [](Options& o) { o.hSampling = o.vSampling = 1; });
    add("4:2:2", 50, 35, [](Options& o) { o.hSampling = 2, o.vSampling = 1; });
    add("4:4:0", 35, 50, [](Options& o) { o.hSampling = 1, o.vSampling = 2; });
    add("grey", 41, 23, [](Options& o) { o.components = 1; });
    add("CMYK", 30, 21, [](Options& o) { o.components = 4; });
    add("progressive", 37, 29, [](Options& o) { o.progressive = true; });
    add("arithmetic", 37, 29, [](Options& o) { o.arithmetic = true; });
    // Cameras often mark restarts in the coded data: the turn reads across each marker and
    // writes the data as jpegtran does.
    add("restart every 3 units", 53, 37, [](Options& o) { o.restartInterval = 3; });
    add("restart every unit row, 4:4:4", 45, 27, [](Options& o) {
        o.hSampling = o.vSampling = 1;
        o.restartRows = 1;
    });
    add("restart every unit, progressive", 37, 29, [](Options& o) {
        o.progressive = true;
        o.restartInterval = 1;
    });
    // A camera's EXIF first and no JFIF segment: none is added, and the size the EXIF block
    // states follows the turned sides.
    add("camera EXIF", 53, 37, [](Options& o) {
        exiffixture::Builder exif(false);
        o.jfif = false;
        o.segments = {{0xE1, exif.Build({exif.Ascii(0x10F, "Mnemora Cam")},
                                        {exif.Long(0xA002, 53), exif.Short(0xA003, 37)})},
                      {0xE2, "ICC_PROFILE and more"}};
    });
    return layouts;
}

TEST(JpegRotate, MatchesJpegtranForEveryCodingAndTurn) {
    if (QStandardPaths::findExecutable("jpegtran").isEmpty()) GTEST_SKIP() << "jpegtran missing";
    const std::string folder = testenv::MakeTempFolder("rotate");
    const std::string source = folder + "/photo.jpg";
    for (const Layout& layout : Layouts()) {
        ASSERT_TRUE(testenv::WriteFile(source, MakeJpeg(layout.options)));
        const bool restarts = layout.options.restartInterval > 0 || layout.options.restartRows > 0;
        ASSERT_EQ(testenv::ReadFile(source).find("\xFF\xDD") != std::string::npos, restarts)
            << layout.name;
        for (int angle : {90, 180, 270}) {
            SCOPED_TRACE(std::string(layout.name) + " at " + std::to_string(angle));
            const std::string ours = Turned(source, angle);
            ASSERT_FALSE(ours.empty());
            EXPECT_TRUE(ours == Jpegtran(source, {"-rotate", QString::number(angle)}));
            EXPECT_NE(ours.find(layout.options.segments.back().second), std::string::npos);
            CSilentSink sink;
            UINT w = 0, h = 0;
            ASSERT_TRUE(ReadJpegSize(source + ".turned", w, h, sink));
            EXPECT_EQ(static_cast<int>(w), angle == 180 ? layout.options.width : layout.options.height);
        }
    }
}

// A photo the camera stored on its side is stood upright with the turn: the flips, the
// transposition and the transverse, each as jpegtran makes it, and the copy says orientation 1.
TEST(JpegRotate, StandsEveryOrientationUprightAsJpegtranDoes) {
    if (QStandardPaths::findExecutable("jpegtran").isEmpty()) GTEST_SKIP() << "jpegtran missing";
    const std::string folder = testenv::MakeTempFolder("rotate");
    const std::string source = folder + "/photo.jpg";
    const struct {
        int orientation;
        int angle;
        QStringList operation;
    } cases[] = {{2, 0, {"-flip", "horizontal"}}, {4, 0, {"-flip", "vertical"}}, {5, 0, {"-transpose"}},
                 {7, 0, {"-transverse"}},         {6, 90, {"-rotate", "180"}},   {8, 90, {}},
                 {3, 90, {"-rotate", "270"}},     {2, 90, {"-transverse"}}};
    for (const auto& [orientation, angle, operation] : cases) {
        for (auto [width, height] : {std::pair{37, 29}, std::pair{64, 48}}) {
            SCOPED_TRACE("orientation " + std::to_string(orientation) + " at " + std::to_string(angle) + ", " +
                         std::to_string(width) + " x " + std::to_string(height));
            Options o;
            o.width = width;
            o.height = height;
            o.segments = {{0xE1, jpegfixture::ExifWithOrientation(orientation)}};
            ASSERT_TRUE(testenv::WriteFile(source, MakeJpeg(o)));
            std::string expected = Jpegtran(source, operation);
            // jpegtran keeps the tag as it was; ours says the picture is upright now.
            const std::string tag = std::string("\x12\x01\x03\0\x01\0\0\0", 8) + char(orientation);
            const size_t at = expected.find(tag);
            ASSERT_NE(at, std::string::npos);
            expected[at + 8] = 1;
            EXPECT_TRUE(Turned(source, angle) == expected);
        }
    }
}

TEST(JpegRotate, PageFilesTurnAndOtherAnglesCopyThePicture) {
    std::string folder = testenv::MakeTempFolder("rotate");
    std::string jpeg = MakeJpeg(PhotoWithSegments(64, 48));
    testenv::WriteFile(folder + "/photo.jpg", jpeg);
    testenv::WriteFile(folder + "/photo.x9k", jpegfixture::AsPageFile(jpeg));
    ASSERT_EQ(RotateJpegLossless(folder + "/photo.jpg", 90, folder + "/a.jpg"), TRUE);
    ASSERT_EQ(RotateJpegLossless(folder + "/photo.x9k", 90, folder + "/b.jpg"), TRUE);
    EXPECT_EQ(testenv::ReadFile(folder + "/a.jpg"), testenv::ReadFile(folder + "/b.jpg"));

    ASSERT_EQ(RotateJpegLossless(folder + "/photo.jpg", 45, folder + "/same.jpg"), TRUE);
    CSilentSink sink;
    UINT w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    RgbBuffer before = ReadJpegToRgb(folder + "/photo.jpg", w1, h1, sink);
    RgbBuffer after = ReadJpegToRgb(folder + "/same.jpg", w2, h2, sink);
    ASSERT_TRUE(before && after);
    ASSERT_EQ(w1, w2);
    EXPECT_EQ(std::memcmp(before.get(), after.get(), w1 * h1 * 3), 0);

    // Turning a photo onto itself works: the source is read before the target is replaced.
    ASSERT_EQ(RotateJpegLossless(folder + "/photo.jpg", 180, folder + "/photo.jpg"), TRUE);
    EXPECT_NE(testenv::ReadFile(folder + "/photo.jpg"), jpeg);
}

}  // namespace
