// The multiplexer library: the video stream and the audio track, cut to the video's length,
// into the video CD's system stream, through mjpegtools' mplex.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mpegshim/EncoderChild.h"
#include "mpegshim/Mp2Frames.h"
#include "mpegshim/MpegShim.h"
#include "mpegshim/VcdProfile.h"

namespace {

bool ReadWhole(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int Mplex(
    const MpegShimCallbacks* callbacks, const char* audio, const char* video, const char* output,
    double videoSeconds, const char* scratchFolder, const char* logFile) {
    if (!IsAbsolute(audio) || !IsAbsolute(video) || !IsAbsolute(output) ||
        !IsAbsolute(scratchFolder) || videoSeconds <= 0)
        return -1;
    // mplex keeps both streams whole: a long track under a short slide show would go on
    // playing over a still picture for minutes.
    std::string track;
    if (!ReadWhole(audio, track))
        return -2;
    const std::string cut = CutMpegAudio(track, videoSeconds);
    if (cut.empty())
        return -2;
    const std::string cutPath = std::string(scratchFolder) + "/audio.mp2";
    if (!WriteWhole(cutPath, cut))
        return -3;
    if (callbacks && callbacks->progress)
        callbacks->progress(callbacks->context, 1, 2);
    CEncoderChild multiplexer(callbacks);
    std::vector<std::string> arguments = VcdMultiplexerOptions();
    arguments.insert(arguments.end(), {"-v", "1", "-o", output, video, cutPath});
    if (!multiplexer.Start("mplex", arguments, false, logFile))
        return -4;
    if (!multiplexer.Finish())
        return multiplexer.Cancelled() ? -5 : -6;
    if (callbacks && callbacks->progress)
        callbacks->progress(callbacks->context, 2, 2);
    return 0;
}
