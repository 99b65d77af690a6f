#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/core/JpegFixtures.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <cstring>

namespace {

using jpegfixture::MakeJpeg;
using jpegfixture::Options;

// libjpeg-turbo's own lossless rotation, the reference our output must match byte for byte.
std::string JpegtranRotate(const std::string& source, int angle) {
    QProcess process;
    process.start("jpegtran", {"-rotate", QString::number(angle), "-copy", "all",
                               QString::fromStdString(source)});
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

TEST(JpegRotate, MatchesJpegtranAndKeepsExifAndComments) {
    if (QStandardPaths::findExecutable("jpegtran").isEmpty()) GTEST_SKIP() << "jpegtran missing";
    std::string folder = testenv::MakeTempFolder("rotate");
    // 64 × 48 is whole blocks; 37 × 29 leaves partial edge blocks, which stay as they are.
    for (auto [width, height] : {std::pair{64, 48}, std::pair{37, 29}}) {
        std::string source = folder + "/photo.jpg";
        testenv::WriteFile(source, MakeJpeg(PhotoWithSegments(width, height)));
        for (int angle : {90, 180, 270}) {
            std::string turned = folder + "/turned.jpg";
            ASSERT_EQ(RotateJpegLossless(source, angle, turned), TRUE) << angle;
            std::string ours = testenv::ReadFile(turned);
            EXPECT_EQ(ours, JpegtranRotate(source, angle)) << width << " at " << angle;
            EXPECT_NE(ours.find("Exif"), std::string::npos);
            EXPECT_NE(ours.find("Taken at the lake"), std::string::npos);
            CSilentSink sink;
            UINT w = 0, h = 0;
            ASSERT_TRUE(ReadJpegSize(turned, w, h, sink));
            EXPECT_EQ(static_cast<int>(w), angle == 180 ? width : height);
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
