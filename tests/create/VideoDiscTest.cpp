#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>

#include "core/files/MessageSink.h"
#include "create/OutputDestination.h"
#include "create/PhotoVcdDlg.h"
#include "create/VcdProgressDlg.h"
#include "create/VideoDiscBuild.h"
#include "create/VideoDiscEstimate.h"
#include "create/VideoFrames.h"
#include "platform/Process.h"
#include "tests/common/TestEnvironment.h"
#include "tests/create/SolidPhoto.h"

namespace fs = std::filesystem;
using testenv::MakeTempFolder;

namespace {

using createtest::SavePicture;

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

size_t CountPictureStartCodes(const std::string& stream) {
    const std::string code("\0\0\1\0", 4);
    size_t count = 0;
    for (size_t at = stream.find(code); at != std::string::npos; at = stream.find(code, at + 4))
        ++count;
    return count;
}

VideoDiscParams ParamsFor(const std::string& runFolder, const std::string& output) {
    VideoDiscParams params;
    params.secondsPerImage = 1;
    params.outputPath = output;
    params.audioPath = std::string(MNEMORA_BIN_DIR) + "/vcd_def0.mp2";
    params.runFolder = runFolder;
    params.encoderLibrary = std::string(MNEMORA_BIN_DIR) + "/libmpegenc.so";
    params.multiplexerLibrary = std::string(MNEMORA_BIN_DIR) + "/libmplex.so";
    return params;
}

}  // namespace

TEST(VideoFrames, PicturesAreScaledToTheFrameInMemory) {
    const std::string album = MakeTempFolder("album");
    const std::string photo = SavePicture(album + "/big.jpg", 1600, 1200, Qt::green);
    const std::set<std::string> before = Names(album);
    COutputRunFolder run;
    CSilentSink sink;
    std::vector<uint8_t> rgb(352 * 288 * 3, 0);
    ASSERT_TRUE(PrepareVideoFrame({photo, false, "", run.Path()}, rgb.data(), 352, 288, sink));
    EXPECT_GT(rgb[(144 * 352 + 176) * 3 + 1], 200) << "green in the middle";
    // The picture the scaler hands back may share the decoder's pixels; a picture already of
    // the frame size must still come out whole.
    const std::string exact = SavePicture(album + "/exact.jpg", 352, 288, Qt::red);
    ASSERT_TRUE(PrepareVideoFrame({exact, false, "", run.Path()}, rgb.data(), 352, 288, sink));
    EXPECT_GT(rgb[(287 * 352 + 351) * 3], 200);
    EXPECT_EQ(Names(album), (std::set<std::string>{"big.jpg", "exact.jpg"})) << "nothing beside the photos";
    EXPECT_FALSE(PrepareVideoFrame({album + "/missing.jpg", false, "", run.Path()}, rgb.data(), 352, 288, sink));
    // An album page of a photo without a page file needs the model.
    EXPECT_FALSE(PrepareVideoFrame({photo, true, "", run.Path()}, rgb.data(), 352, 288, sink));
    EXPECT_EQ(Names(run.Path()), std::set<std::string>{kRunFolderMark}) << "page images are removed again";
}

// Large photos are decoded reduced; a panorama must keep the rows of its short side, or its fine
// detail turns to grey on the disc.
TEST(VideoFrames, AReducedDecodeKeepsTheDetailOfThePanoramasShortSide) {
    const std::string album = MakeTempFolder("panorama");
    QImage stripes(3200, 704, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (y / 4) % 2 ? 0xFFFFFFFF : 0xFF000000);  // 4 rows each
    const std::string photo = album + "/panorama.jpg";
    ASSERT_TRUE(stripes.save(QString::fromStdString(photo), "JPG", 95));
    COutputRunFolder run;
    CSilentSink sink;
    std::vector<uint8_t> rgb(352 * 288 * 3, 0);
    ASSERT_TRUE(PrepareVideoFrame({photo, false, "", run.Path()}, rgb.data(), 352, 288, sink));
    int darkest = 255, brightest = 0;
    for (int y = 100; y < 140; ++y) {
        const int grey = rgb[(static_cast<size_t>(y) * 352 + 176) * 3 + 1];
        darkest = std::min(darkest, grey);
        brightest = std::max(brightest, grey);
    }
    EXPECT_GT(brightest - darkest, 80) << "the stripes are still there";
}

TEST(VideoDisc, DiscIsAVcdStreamAsLongAsThePictures) {
    if (!platform::FindProgram("mpeg2enc") || !platform::FindProgram("mplex"))
        GTEST_SKIP() << "mjpegtools is not installed";
    const std::string album = MakeTempFolder("album");
    const std::string out = MakeTempFolder("out");
    COutputRunFolder run;
    VideoDiscParams params = ParamsFor(run.Path(), out + "/Photo_VCD.mpg");
    params.frames = {SavePicture(album + "/a.jpg", 800, 600, Qt::red), album + "/unreadable.jpg",
                     SavePicture(album + "/c.jpg", 640, 480, Qt::blue)};
    std::atomic<bool> cancel{false};
    int lastPosition = 0, lastTotal = 0;
    const VideoDiscOutcome outcome = BuildVideoDisc(params, cancel, [&](int phase, int position, int total) {
        if (phase == kPhasePictures) {
            lastPosition = position;
            lastTotal = total;
        }
    });
    ASSERT_EQ(outcome, VideoDiscOutcome::Built) << testenv::ReadFile(run.Path() + "/encoder.log");
    EXPECT_EQ(lastPosition, 75);
    EXPECT_EQ(lastTotal, 75);
    // The unreadable photo repeats its neighbour: three pictures, one second each.
    EXPECT_EQ(CountPictureStartCodes(testenv::ReadFile(run.Path() + "/video.m1v")), 75u);
    const std::string disc = testenv::ReadFile(params.outputPath);
    ASSERT_GT(disc.size(), 1000u);
    EXPECT_EQ(disc.substr(0, 4), std::string("\0\0\1\xBA", 4));
    // The music is cut to the pictures' three seconds, not left at the track's length.
    const std::string log = testenv::ReadFile(run.Path() + "/encoder.log");
    EXPECT_LT(disc.size(), 1'000'000u) << log;
    EXPECT_EQ(Names(out), std::set<std::string>{"Photo_VCD.mpg"});
}

TEST(VideoDisc, CancelAndMissingLibrariesWriteNothing) {
    if (!platform::FindProgram("mpeg2enc"))
        GTEST_SKIP() << "mjpegtools is not installed";
    const std::string album = MakeTempFolder("album");
    const std::string out = MakeTempFolder("out");
    COutputRunFolder run;
    VideoDiscParams params = ParamsFor(run.Path(), out + "/disc.mpg");
    params.secondsPerImage = 10;
    params.frames.assign(50, SavePicture(album + "/a.jpg", 64, 48, Qt::red));
    std::atomic<bool> cancel{false};
    EXPECT_EQ(BuildVideoDisc(params, cancel,
                             [&](int, int position, int) {
                                 if (position > 40)
                                     cancel = true;
                             }),
              VideoDiscOutcome::Cancelled);
    EXPECT_FALSE(fs::exists(params.outputPath));

    cancel = false;
    params.encoderLibrary = out + "/libmissing.so";
    EXPECT_EQ(BuildVideoDisc(params, cancel, {}), VideoDiscOutcome::NoLibrary);
    params.encoderLibrary = "libmpegenc.so";
    EXPECT_EQ(BuildVideoDisc(params, cancel, {}), VideoDiscOutcome::NoLibrary) << "by absolute path only";
    EXPECT_FALSE(fs::exists(params.outputPath));
}

// Ten photos of 3 seconds: 750 frames through the encoder, some 11 to 13 seconds here, and a
// 5.2 MB stream. The question says so, in seconds while under a minute.
TEST(VideoDisc, TheQuestionEstimatesFromTheEncodersRateAndTheFramesThatAreThere) {
    const struct {
        int pictures, seconds;
        const char* time;
        const char* megabytes;
    } cases[] = {{10, 3, "    14 seconds", "     5 MB"},
                 {12, 5, "    26 seconds", "    10 MB"},
                 {1, 1, "     2 seconds", "     1 MB"},
                 {100, 5, "     4 minutes", "    83 MB"},
                 {600, 10, "    43 minutes", "   997 MB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures);
        const std::string question = VideoDiscEstimateQuestion(EstimateVideoDisc(c.pictures, c.seconds));
        EXPECT_NE(question.find(std::string("Creating Zedaz EDE File: ") + c.time + " \n"), std::string::npos)
            << question;
        EXPECT_NE(question.find(std::string("Zedaz EDE File: ") + c.megabytes + " \n"), std::string::npos)
            << question;
    }
    // The free space asked for is the stream's own size: 75 sectors of 2324 bytes a second.
    EXPECT_EQ(EstimateVideoDisc(10, 3).bytes, 30 * 174300);
}

// The time left while the disc is made comes from the rate of this run's own frames, once a
// second of the disc has gone through; before that, from the machine's usual rate.
TEST(VideoDisc, TheTimeLeftFollowsTheRateOfThisRunsFirstFrames) {
    // 10 pictures of 3 seconds: 750 frames. Started at 100 s on the clock.
    CVideoDiscTimeLeft left(10, 3, 100.0);
    EXPECT_EQ(left.RemainingSeconds(100.0), EstimateVideoDisc(10, 3).seconds) << "the question's guess";
    EXPECT_EQ(left.RemainingSeconds(105.0), EstimateVideoDisc(10, 3).seconds - 5);
    // A slow machine: the first frame at 101 s, then 50 frames in 5 s, 10 frames a second.
    left.Report(kPhasePictures, 1, 750, 101.0);
    left.Report(kPhasePictures, 51, 750, 106.0);
    EXPECT_EQ(left.RemainingSeconds(106.0), 70 + 1) << "700 frames at 10 a second, and the multiplexing";
    EXPECT_EQ(left.RemainingSeconds(116.0), 60 + 1) << "counts down between reports";
    // A report at the same position changes nothing.
    left.Report(kPhasePictures, 51, 750, 106.5);
    EXPECT_EQ(left.RemainingSeconds(116.0), 61);
    // At 97% of the frames only the last ones and the short multiplexing are left.
    left.Report(kPhasePictures, 728, 750, 173.7);
    EXPECT_LE(left.RemainingSeconds(173.7), 4);
    EXPECT_GE(left.RemainingSeconds(173.7), 2);
    left.Report(kPhaseMultiplex, 1, 2, 176.0);
    EXPECT_LE(left.RemainingSeconds(176.0), 1);
    EXPECT_EQ(left.RemainingSeconds(190.0), 0) << "never below nothing";
}
