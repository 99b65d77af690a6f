// The video encoder library: still pictures to an MPEG-1 video stream for a PAL video CD,
// through mjpegtools' mpeg2enc fed with YUV4MPEG2 frames made in memory.
#include <string>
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
    for (int picture = 0; picture < pictures; ++picture) {
        if (encoder.Cancelled())
            return -4;
        // A picture that cannot be made shows the previous one again, so the timing holds.
        if (source(callbacks ? callbacks->context : nullptr, picture, next.data()) != 0) {
            rgb.swap(next);
            frame = RgbToYuv420Frame(rgb.data(), kVcdFrameWidth, kVcdFrameHeight);
        }
        for (int repeat = 0; repeat < repeats; ++repeat) {
            if (!encoder.Write(frame.data(), frame.size()))
                return encoder.Cancelled() ? -4 : -3;
            if (callbacks && callbacks->progress)
                callbacks->progress(callbacks->context, picture * repeats + repeat + 1, total);
        }
    }
    return encoder.Finish() ? 0 : (encoder.Cancelled() ? -4 : -5);
}
