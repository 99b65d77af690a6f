#pragma once
// The two MPEG libraries the video-disc build loads from the program folder: "Mpegenc" turns
// still pictures into an MPEG-1 video stream for a PAL video CD, "Mplex" joins that stream and
// an MPEG audio track into the disc's system stream. Both are plain C entries so the build can
// find them by name after loading the library by its absolute path; both run the encoder
// programs as children, end them by their pid when the caller cancels, and answer 0 only when
// every child ended with exit code 0.

#include <cstdint>

extern "C" {

// The frame size of a video CD's PAL stream and its frame rate.
constexpr int kVcdFrameWidth = 352;
constexpr int kVcdFrameHeight = 288;
constexpr int kVcdFramesPerSecond = 25;

struct MpegShimCallbacks {
    void* context;
    // Frames written so far and their total (Mpegenc), or the step reached (Mplex).
    void (*progress)(void* context, int position, int total);
    // Nonzero once the user cancelled; asked between steps and while a child runs.
    int (*cancelled)(void* context);
};

// Fills `rgb` (kVcdFrameWidth × kVcdFrameHeight × 3 bytes, rows top-down) with picture `index`;
// answers 0 when that picture could not be made (the previous one is then shown again).
typedef int (*MpegencPictureSource)(void* context, int index, uint8_t* rgb);

// Encodes `pictures` stills, each shown `secondsPerPicture` seconds, into the video stream
// `outputVideo` (absolute path). `logFile` (absolute, may be null) receives the encoder's
// messages. 0 on success.
typedef int (*MpegencEntry)(const MpegShimCallbacks* callbacks, MpegencPictureSource source,
                            int pictures, int secondsPerPicture, const char* outputVideo,
                            const char* logFile);

// Multiplexes the video stream with the audio track cut at a frame boundary to `videoSeconds`
// (the cut copy goes to `scratchFolder`) into `output`. All paths absolute. 0 on success.
typedef int (*MplexEntry)(const MpegShimCallbacks* callbacks, const char* audio,
                          const char* video, const char* output, double videoSeconds,
                          const char* scratchFolder, const char* logFile);

int Mpegenc(const MpegShimCallbacks* callbacks, MpegencPictureSource source, int pictures,
            int secondsPerPicture, const char* outputVideo, const char* logFile);
int Mplex(const MpegShimCallbacks* callbacks, const char* audio, const char* video,
          const char* output, double videoSeconds, const char* scratchFolder, const char* logFile);
}
