#pragma once
// The video disc's build, run on the progress dialog's worker: every picture of the frame list
// becomes a still shown for the chosen seconds, the MPEG libraries of the program folder encode
// them and join them with the audio track, and the finished system stream takes the output's
// name only when every step succeeded. The worker owns a copy of these parameters, so the
// dialog may go while a step still runs.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

struct VideoDiscParams {
    std::vector<std::string> frames;  // cover page, photos, back page
    int secondsPerImage = 3;
    bool albumPages = false;
    std::string outputPath;
    std::string audioPath;
    std::string pageModel;  // album pages only; may be empty
    std::string runFolder;  // the run's private folder (the caller removes it)
    std::string encoderLibrary;      // absolute paths of the two MPEG libraries
    std::string multiplexerLibrary;
};

enum class VideoDiscOutcome {
    Built,
    NoLibrary,        // a library or its entry is missing
    EncoderFailed,
    MultiplexFailed,
    NotWritten,       // the finished stream could not take the output's name
    Cancelled,
};

// The phases the dialog marks: pictures and encoding run together, then the multiplexing.
enum VideoDiscPhase { kPhasePictures = 2, kPhaseMultiplex = 4 };

using VideoDiscProgress = std::function<void(int phase, int position, int total)>;

VideoDiscOutcome BuildVideoDisc(const VideoDiscParams& params, const std::atomic<bool>& cancel,
                                const VideoDiscProgress& progress);

// The length of the disc in seconds: every picture's seconds.
double VideoDiscSeconds(const VideoDiscParams& params);
