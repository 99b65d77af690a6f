/*
 * Finds MPEG-1 audio frames by their headers and walks them back to back. FirstFrame takes the
 * first header that is followed by another header or by the track's end. WalkFrames then steps by
 * each frame's length until a header fails to parse or a frame is cut off, so the bytes after the
 * first broken frame are ignored. The two exports add up each frame's samples over its rate: one
 * stops at the seconds limit, the other sums the whole track.
 */
#include "mpegshim/Mp2Frames.h"

#include <cstdint>

namespace {

struct FrameInfo {
    size_t length = 0;
    int samples = 0;
    int rate = 0;
};

// The frame whose header starts at `at`, or a zero length when there is none (MPEG-1 only).
FrameInfo FrameAt(const std::string& track, size_t at) {
    FrameInfo info;
    if (at + 4 > track.size())
        return info;
    const auto* h = reinterpret_cast<const uint8_t*>(track.data() + at);
    if (h[0] != 0xFF || (h[1] & 0xF8) != 0xF8)
        return info;  // sync and MPEG-1
    const int layer = 4 - ((h[1] >> 1) & 3);  // 1, 2 or 3; 4 is reserved
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    // Bitrate index 0 is free format, whose length the header cannot give; index 15 and rate index
    // 3 are not allowed.
    if (layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return info;
    static const int kRates[] = {44100, 48000, 32000};
    static const int kKbps[3][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
    const int rate = kRates[rateIndex];
    const int bitrate = kKbps[layer - 1][bitrateIndex] * 1000;
    if (layer == 1) {
        info.length = static_cast<size_t>((12 * bitrate / rate + padding) * 4);
        info.samples = 384;
    } else {
        // Integer division truncates: 128 kbit/s at 44100 Hz gives 144 × 128000 / 44100 = 417
        // bytes, or 418 with padding.
        info.length = static_cast<size_t>(144 * bitrate / rate + padding);
        info.samples = 1152;
    }
    info.rate = rate;
    if (at + info.length > track.size())
        info.length = 0;  // a cut-off last frame is no frame
    return info;
}

size_t FirstFrame(const std::string& track) {
    for (size_t at = 0; at + 4 <= track.size(); ++at) {
        const FrameInfo info = FrameAt(track, at);
        // Two headers in a row make a real start, not a stray 0xFF in a tag.
        if (info.length && (at + info.length == track.size() || FrameAt(track, at + info.length).length))
            return at;
    }
    return std::string::npos;
}

template <typename Visit>
void WalkFrames(const std::string& track, Visit visit) {
    size_t at = FirstFrame(track);
    if (at == std::string::npos)
        return;
    for (FrameInfo info = FrameAt(track, at); info.length; info = FrameAt(track, at)) {
        if (!visit(at, info))
            return;
        at += info.length;
    }
}

}  // namespace

std::string CutMpegAudio(const std::string& track, double seconds) {
    size_t start = std::string::npos, end = 0;
    double total = 0;
    WalkFrames(track, [&](size_t at, const FrameInfo& info) {
        const double next = total + static_cast<double>(info.samples) / info.rate;
        // The slack keeps a frame that ends exactly at the limit, which a sum of doubles may
        // overshoot by a rounding error; the cut never runs past the limit otherwise.
        if (next > seconds + 1e-9)
            return false;
        if (start == std::string::npos)
            start = at;
        end = at + info.length;
        total = next;
        return true;
    });
    if (start == std::string::npos)
        return {};
    return track.substr(start, end - start);
}

double MpegAudioSeconds(const std::string& track) {
    double total = 0;
    WalkFrames(track, [&](size_t, const FrameInfo& info) {
        total += static_cast<double>(info.samples) / info.rate;
        return true;
    });
    return total;
}
