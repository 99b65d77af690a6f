#pragma once
// How long the video disc takes and how large it is, asked before the build and shown while it
// runs. Almost all of the time is the encoder's: every frame of the disc (25 a second of the
// pictures' showing) goes through it while the next picture is decoded beside it; the
// multiplexing after it is short. Before the run the rate is this machine's usual one; while
// it runs, the rate measured on this run's own frames.

#include <cstdint>
#include <string>

struct VideoDiscEstimate {
    int64_t seconds;  // the whole build
    int64_t bytes;    // the disc file
};
// The build of `pictures` entries of the frame list, each shown `secondsPerImage` seconds.
VideoDiscEstimate EstimateVideoDisc(int pictures, int secondsPerImage);
// The question that shows the estimate: the time in seconds while under a minute, else in
// minutes, and the size in MB.
std::string VideoDiscEstimateQuestion(const VideoDiscEstimate& estimate);

// The remaining time of one run, from the build's progress reports and the times they came at
// (seconds on any steady clock).
class CVideoDiscTimeLeft {
public:
    CVideoDiscTimeLeft(int pictures, int secondsPerImage, double started);
    // A progress report of the build (VideoDiscProgress) that came at `now`.
    void Report(int phase, int position, int total, double now);
    // The seconds still to go at `now`.
    int64_t RemainingSeconds(double now) const;

private:
    bool Measured() const { return m_secondsPerFrame > 0; }
    double FramePhaseSeconds() const;
    double MultiplexSeconds() const;

    int64_t m_guess;   // the estimate before the run
    double m_started;  // when the run started
    int64_t m_frames;
    int m_phase = -1;
    // The frames' measurement: the first report of the frames, the furthest, and the rate.
    double m_firstAt = 0;
    int m_firstPosition = -1;
    int m_lastPosition = -1;
    double m_secondsPerFrame = 0;
    double m_multiplexStarted = 0;
};
