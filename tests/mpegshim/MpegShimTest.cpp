/*
 * Tests the MPEG shim: Mp2Frames measures and cuts MPEG-1 layer II audio at frame boundaries,
 * Yuv4Mpeg turns RGB pictures into studio-range 4:2:0 frames, Mpegenc asks a callback for each
 * picture and writes the video, and Mplex cuts the track to the video's length and multiplexes
 * both. Progress and cancel reach a Recorder through a context pointer; the encoder tests skip
 * when mjpegtools is absent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "mpegshim/Mp2Frames.h"
#include "mpegshim/MpegShim.h"
#include "mpegshim/Yuv4Mpeg.h"
#include "platform/Process.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// An MPEG-1 layer II frame header at 44.1 kHz, 224 kbit/s: 731 or 732 bytes, 1152 samples.
std::string Mp2Frame(bool padded) {
    // At 224 kbit/s and 44.1 kHz a layer II frame holds 144 × 224000 / 44100 = 731.4 bytes, so
    // frames are 731 bytes and a padded one 732; the 0x55 filler is only payload.
    std::string frame(padded ? 732 : 731, '\x55');
    frame[0] = '\xFF';
    frame[1] = '\xFD';  // MPEG-1, layer II, no CRC
    frame[2] = static_cast<char>(0xB0 | (padded ? 0x02 : 0));
    frame[3] = '\x04';
    return frame;
}

std::string Mp2Track(int frames) {
    // The leading junk holds a 0xFF that a naive sync search could take for a frame start; the
    // cuts below must drop it.
    std::string track = "ID3-like tag with \xFF stray bytes";
    for (int i = 0; i < frames; ++i)
        track += Mp2Frame(i % 3 == 1);
    return track;
}

constexpr double kFrameSeconds = 1152.0 / 44100;

}  // namespace

TEST(Mp2Frames, TrackIsCutAtAFrameBoundaryNoLongerThanAsked) {
    const std::string track = Mp2Track(100);
    EXPECT_NEAR(MpegAudioSeconds(track), 100 * kFrameSeconds, 1e-9);
    const struct {
        double seconds;
        double expected;
    } cases[] = {
        {1.0, 38 * kFrameSeconds},          // 38.28 frames fit: 38 whole ones
        {10 * kFrameSeconds, 10 * kFrameSeconds},
        {1000.0, 100 * kFrameSeconds},      // a short track stays whole
    };
    for (const auto& c : cases) {
        const std::string cut = CutMpegAudio(track, c.seconds);
        EXPECT_NEAR(MpegAudioSeconds(cut), c.expected, 1e-9) << c.seconds;
        // Each cut starts at the first real frame, so its first byte is the 0xFF sync.
        EXPECT_EQ(static_cast<unsigned char>(cut[0]), 0xFF) << "the tag is dropped";
    }
    EXPECT_TRUE(CutMpegAudio("not audio at all", 5).empty());
    // A last frame cut off by the end of the file is not counted.
    EXPECT_NEAR(MpegAudioSeconds(track.substr(0, track.size() - 10)), 99 * kFrameSeconds, 1e-9);
}

TEST(Yuv4Mpeg, FramesUseStudioRangeAndHalfSizeChroma) {
    EXPECT_EQ(Yuv4MpegHeader(), "YUV4MPEG2 W352 H288 F25:1 Ip A59:54 C420mpeg2\n");
    const struct {
        uint8_t r, g, b, y, cb, cr;
    } cases[] = {{0, 0, 0, 16, 128, 128}, {255, 255, 255, 235, 128, 128}, {255, 0, 0, 82, 90, 240}};
    for (const auto& c : cases) {
        // A 4 × 2 picture of one colour, three bytes per pixel.
        std::vector<uint8_t> rgb(4 * 2 * 3);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = c.r;
            rgb[i + 1] = c.g;
            rgb[i + 2] = c.b;
        }
        const std::vector<uint8_t> frame = RgbToYuv420Frame(rgb.data(), 4, 2);
        // 6 bytes of FRAME header, 8 luma samples, then 4:2:0 halves both sides: 2 × 1 = 2 samples
        // each for Cb and Cr.
        ASSERT_EQ(frame.size(), 6u + 8 + 2 + 2);
        EXPECT_EQ(std::string(frame.begin(), frame.begin() + 6), "FRAME\n");
        // Studio range puts black at 16 and white at 235, and a grey has neutral chroma 128.
        EXPECT_EQ(frame[6], c.y);
        EXPECT_EQ(frame[6 + 8], c.cb);
        EXPECT_EQ(frame[6 + 8 + 2], c.cr);
    }
}

namespace {

struct Recorder {
    std::vector<int> asked;
    int lastPosition = 0, lastTotal = 0;
    std::atomic<bool> cancel{false};
    // -1 means never cancel; otherwise the first progress report at or past that frame sets
    // cancel, which the cancel callback then answers with 1.
    int cancelAfterPosition = -1;
};

MpegShimCallbacks CallbacksFor(Recorder& recorder) {
    return {&recorder,
            [](void* c, int position, int total) {
                auto* r = static_cast<Recorder*>(c);
                r->lastPosition = position;
                r->lastTotal = total;
                if (r->cancelAfterPosition >= 0 && position >= r->cancelAfterPosition)
                    r->cancel = true;
            },
            [](void* c) { return static_cast<Recorder*>(c)->cancel.load() ? 1 : 0; }};
}

int GreyPictures(void* c, int index, uint8_t* rgb) {
    static_cast<Recorder*>(c)->asked.push_back(index);
    if (index == 1)
        return 0;  // this one fails: the first is shown again
    // Picture 0 is black and picture 2 is grey 80; the fill covers the whole frame in RGB.
    std::fill(rgb, rgb + kVcdFrameWidth * kVcdFrameHeight * 3, static_cast<uint8_t>(40 * index));
    return 1;
}

size_t CountPictureStartCodes(const std::string& stream) {
    size_t count = 0;
    // 00 00 01 00 starts each picture in the stream; the search resumes 4 bytes on, after the
    // code.
    for (size_t at = stream.find(std::string("\0\0\1\0", 4)); at != std::string::npos;
         at = stream.find(std::string("\0\0\1\0", 4), at + 4))
        ++count;
    return count;
}

}  // namespace

TEST(MpegShim, EncoderMakesOneVcdFrameForEverySecondOfEveryPicture) {
    if (!platform::FindProgram("mpeg2enc"))
        GTEST_SKIP() << "mjpegtools is not installed";
    const std::string folder = testenv::MakeTempFolder("encode");
    Recorder recorder;
    const MpegShimCallbacks callbacks = CallbacksFor(recorder);
    const std::string video = folder + "/video.m1v";
    ASSERT_EQ(Mpegenc(&callbacks, &GreyPictures, 3, 1, video.c_str(), (folder + "/log").c_str()), 0);
    // Each picture is asked for once, the failing index 1 included, with no retry.
    EXPECT_EQ(recorder.asked, (std::vector<int>{0, 1, 2}));
    // 3 pictures × 1 second × 25 frames a second = 75 frames, reported as the final position and
    // total.
    EXPECT_EQ(recorder.lastPosition, 75);
    EXPECT_EQ(recorder.lastTotal, 75);
    const std::string stream = testenv::ReadFile(video);
    ASSERT_GE(stream.size(), 12u);
    // The sequence header: 352 × 288 at 25 frames a second.
    EXPECT_EQ(stream.substr(0, 4), std::string("\0\0\1\xB3", 4));
    // These three bytes pack two 12-bit fields: 0x160 = 352 wide, 0x120 = 288 high.
    EXPECT_EQ(static_cast<unsigned char>(stream[4]), 0x16);
    EXPECT_EQ(static_cast<unsigned char>(stream[5]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(stream[6]), 0x20);
    EXPECT_EQ(stream[7] & 0x0F, 3) << "frame rate code 3 = 25 fps";
    EXPECT_EQ(CountPictureStartCodes(stream), 75u);

    // Multiplexed with a track much longer than the pictures: the track is cut to them.
    std::string track;
    for (int i = 0; i < 200; ++i)  // 5.2 s of (silent-looking) frames
        track += Mp2Frame(i % 3 == 1);
    const std::string audio = folder + "/long.mp2";
    ASSERT_TRUE(testenv::WriteFile(audio, track));
    const std::string output = folder + "/disc.mpg";
    const int muxed = Mplex(&callbacks, audio.c_str(), video.c_str(), output.c_str(), 3.0,
                            folder.c_str(), (folder + "/log").c_str());
    ASSERT_EQ(muxed, 0) << testenv::ReadFile(folder + "/log");
    // Mplex writes the cut track to audio.mp2 in the given folder, within one frame of the 3.0
    // seconds asked.
    EXPECT_NEAR(MpegAudioSeconds(testenv::ReadFile(folder + "/audio.mp2")), 3.0, kFrameSeconds);
    const std::string disc = testenv::ReadFile(output);
    EXPECT_EQ(disc.substr(0, 4), std::string("\0\0\1\xBA", 4)) << "an MPEG system stream";
    EXPECT_NE(disc.find(std::string("\0\0\1\xC0", 4)), std::string::npos) << "with its audio";
}

TEST(MpegShim, CancelEndsTheEncoderAndBadArgumentsStartNothing) {
    if (!platform::FindProgram("mpeg2enc"))
        GTEST_SKIP() << "mjpegtools is not installed";
    const std::string folder = testenv::MakeTempFolder("cancel");
    Recorder recorder;
    // Cancel comes at frame 30, inside the first picture's 250 frames (10 s × 25).
    recorder.cancelAfterPosition = 30;
    const MpegShimCallbacks callbacks = CallbacksFor(recorder);
    const std::string video = folder + "/video.m1v";
    // -4 is what a cancelled encode returns here.
    EXPECT_EQ(Mpegenc(&callbacks, &GreyPictures, 200, 10, video.c_str(), nullptr), -4);
    EXPECT_LT(recorder.asked.size(), 5u) << "no picture is made after the cancel";

    Recorder plain;
    const MpegShimCallbacks quiet = CallbacksFor(plain);
    // A relative output path is refused with -1 before any file is made.
    EXPECT_EQ(Mpegenc(&quiet, &GreyPictures, 1, 1, "relative.m1v", nullptr), -1);
    EXPECT_EQ(Mplex(&quiet, "a.mp2", video.c_str(), "/tmp/x.mpg", 1, folder.c_str(), nullptr), -1);
    EXPECT_FALSE(fs::exists("relative.m1v"));
}

namespace {

// Stills as fine-grained as a large photo shrunk to the disc's frame: a gradient under dense
// per-pixel noise, different for every picture.
int DetailedPictures(void*, int index, uint8_t* rgb) {
    // Each index starts the generator from its own seed, so the four stills differ.
    uint32_t seed = 0x9E3779B9u * static_cast<uint32_t>(index + 1);
    for (int y = 0; y < kVcdFrameHeight; ++y) {
        for (int x = 0; x < kVcdFrameWidth; ++x, rgb += 3) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 27);  // 0..31
            // x * 192 / 352 stays at most 191, plus noise at most 31 gives 222, so no channel
            // wraps past 255.
            rgb[0] = static_cast<uint8_t>(x * 192 / kVcdFrameWidth + noise);
            rgb[1] = static_cast<uint8_t>(y * 192 / kVcdFrameHeight + noise);
            rgb[2] = static_cast<uint8_t>((x + y + index * 40) / 4 % 192 + noise);
        }
    }
    return 1;
}

}  // namespace

// A still held for seconds must not spend the whole video rate on refining itself: the next
// picture's first frame then overruns the player's buffer and the multiplexer refuses the disc.
TEST(MpegShim, DetailedStillsMakeADiscTheMultiplexerAccepts) {
    if (!platform::FindProgram("mpeg2enc") || !platform::FindProgram("mplex"))
        GTEST_SKIP() << "mjpegtools is not installed";
    const std::string folder = testenv::MakeTempFolder("detailed");
    Recorder recorder;
    const MpegShimCallbacks callbacks = CallbacksFor(recorder);
    const std::string video = folder + "/video.m1v";
    const std::string log = folder + "/log";
    // 4 pictures held 3 s each: 12 s of video.
    constexpr int kPictures = 4, kSeconds = 3;
    ASSERT_EQ(Mpegenc(&callbacks, &DetailedPictures, kPictures, kSeconds, video.c_str(), log.c_str()), 0);
    std::string track;
    // 500 frames are about 13.06 s, longer than the video, so Mplex must cut the track to 12 s.
    for (int i = 0; i < 500; ++i)
        track += Mp2Frame(i % 3 == 1);
    const std::string audio = folder + "/music.mp2";
    ASSERT_TRUE(testenv::WriteFile(audio, track));
    const std::string output = folder + "/disc.mpg";
    EXPECT_EQ(Mplex(&callbacks, audio.c_str(), video.c_str(), output.c_str(), kPictures * kSeconds,
                    folder.c_str(), log.c_str()),
              0)
        << testenv::ReadFile(log);
}
