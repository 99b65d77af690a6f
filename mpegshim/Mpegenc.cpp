// The video encoder library: still pictures to an MPEG-1 video stream for a PAL video CD,
// through mjpegtools' mpeg2enc fed with YUV4MPEG2 frames made in memory.
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "mpegshim/EncoderChild.h"
#include "mpegshim/MpegShim.h"
#include "mpegshim/VcdProfile.h"
#include "mpegshim/Yuv4Mpeg.h"

extern "C" __attribute__((visibility("default"))) int Mpegenc(
    const MpegShimCallbacks* callbacks, MpegencPictureSource source, int pictures,
    int secondsPerPicture, const char* outputVideo, const char* logFile) {
    if (!source || pictures <= 0 || secondsPerPicture <= 0 || !outputVideo || outputVideo[0] != '/')
        return -1;
    CEncoderChild encoder(callbacks);
    std::vector<std::string> arguments = VcdEncoderOptions();
    arguments.insert(arguments.end(), {"-v", "0", "-o", outputVideo});
    if (!encoder.Start("mpeg2enc", arguments, true, logFile))
        return -2;
    const std::string header = Yuv4MpegHeader();
    if (!encoder.Write(reinterpret_cast<const uint8_t*>(header.data()), header.size()))
        return -3;
    const int repeats = secondsPerPicture * kVcdFramesPerSecond;
    const int total = pictures * repeats;
    std::vector<uint8_t> rgb(static_cast<size_t>(kVcdFrameWidth) * kVcdFrameHeight * 3, 0);
    std::vector<uint8_t> frame = RgbToYuv420Frame(rgb.data(), kVcdFrameWidth, kVcdFrameHeight);
    std::vector<uint8_t> next(rgb.size());
    // The next picture is made while the encoder works through the repeats of this one, so
    // decoding a large photo costs no time of its own. One picture is made at a time; leaving
    // early waits for it (the future's end), before the buffers and the encoder go.
    void* context = callbacks ? callbacks->context : nullptr;
    auto makeNext = [source, context, &next](int index) { return source(context, index, next.data()) != 0; };
    auto start = [&makeNext](int index) {
        try {
            return std::async(std::launch::async, makeNext, index);
        } catch (const std::system_error&) {  // no thread to be had: made when it is needed
            return std::async(std::launch::deferred, makeNext, index);
        }
    };
    std::future<bool> made = start(0);
    for (int picture = 0; picture < pictures; ++picture) {
        // A picture that cannot be made shows the previous one again, so the timing holds.
        if (made.get()) {
            rgb.swap(next);
            frame = RgbToYuv420Frame(rgb.data(), kVcdFrameWidth, kVcdFrameHeight);
        }
        if (encoder.Cancelled())
            return -4;
        if (picture + 1 < pictures)
            made = start(picture + 1);
        for (int repeat = 0; repeat < repeats; ++repeat) {
            if (!encoder.Write(frame.data(), frame.size()))
                return encoder.Cancelled() ? -4 : -3;
            if (callbacks && callbacks->progress)
                callbacks->progress(callbacks->context, picture * repeats + repeat + 1, total);
        }
    }
    return encoder.Finish() ? 0 : (encoder.Cancelled() ? -4 : -5);
}
