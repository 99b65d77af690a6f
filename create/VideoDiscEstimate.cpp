#include "create/VideoDiscEstimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/files/MessageFormat.h"
#include "core/ui/UiText.h"
#include "create/VideoDiscBuild.h"
#include "mpegshim/MpegShim.h"

namespace {

// The disc's system stream: 75 sectors of 2324 bytes a second, whatever the pictures hold.
constexpr int64_t kVcdStreamBytesPerSecond = 75 * 2324;
// The encoder's usual rate on one core, measured here: some 60 frames a second (still pictures,
// each decoded while the one before is encoded).
constexpr double kEncoderFramesPerSecond = 60;
// After the last frame the encoder finishes and the multiplexer joins the streams: a second or
// a fiftieth of the frames' time, whichever is longer.
constexpr double kMultiplexShare = 0.02;
constexpr double kLeastMultiplexSeconds = 1;
// The rate counts once a second of the disc has gone through the encoder.
constexpr int kFramesMeasuredFirst = kVcdFramesPerSecond;

double MultiplexAfter(double frameSeconds) {
    return std::max(kLeastMultiplexSeconds, frameSeconds * kMultiplexShare);
}

int64_t DiscFrames(int pictures, int secondsPerImage) {
    return int64_t{std::max(pictures, 0)} * std::max(secondsPerImage, 1) * kVcdFramesPerSecond;
}

}  // namespace

VideoDiscEstimate EstimateVideoDisc(int pictures, int secondsPerImage) {
    const int64_t frames = DiscFrames(pictures, secondsPerImage);
    const double frameSeconds = static_cast<double>(frames) / kEncoderFramesPerSecond;
    const auto seconds = static_cast<int64_t>(std::ceil(frameSeconds + MultiplexAfter(frameSeconds)));
    return {seconds, frames / kVcdFramesPerSecond * kVcdStreamBytesPerSecond};
}

std::string VideoDiscEstimateQuestion(const VideoDiscEstimate& estimate) {
    // A short disc is made in seconds; "1 minutes" would say five times that.
    const bool minutes = estimate.seconds >= 60;
    const int64_t time = minutes ? (estimate.seconds + 30) / 60 : estimate.seconds;
    const int64_t megabytes = std::max<int64_t>((estimate.bytes + (1 << 19)) >> 20, 1);
    // The figures keep their column of six, whatever words stand around them.
    const auto column = [](int64_t figure) {
        char text[32];
        std::snprintf(text, sizeof text, "%6lld", static_cast<long long>(figure));
        return std::string(text);
    };
    const std::string question =
        minutes ? UiString(62302, "Estimated Time For Creating Zedaz EDE File: %s minutes \n\n"
                                  "Estimated Disk Space For This Zedaz EDE File: %s MB \n\nDo you want to continue now?")
                : UiString(62303, "Estimated Time For Creating Zedaz EDE File: %s seconds \n\n"
                                  "Estimated Disk Space For This Zedaz EDE File: %s MB \n\nDo you want to continue now?");
    return FillPlaceholders(question, {column(time), column(megabytes)});
}

CVideoDiscTimeLeft::CVideoDiscTimeLeft(int pictures, int secondsPerImage, double started)
    : m_guess(EstimateVideoDisc(pictures, secondsPerImage).seconds),
      m_started(started),
      m_frames(DiscFrames(pictures, secondsPerImage)) {}

void CVideoDiscTimeLeft::Report(int phase, int position, int total, double now) {
    if (phase == kPhaseMultiplex && m_phase != kPhaseMultiplex)
        m_multiplexStarted = now;
    m_phase = phase;
    if (phase != kPhasePictures)
        return;
    m_frames = std::max(total, 1);
    // Measured from the first report on, so the encoder's start-up is not taken for its rate.
    if (m_firstPosition < 0) {
        m_firstAt = now;
        m_firstPosition = m_lastPosition = position;
        return;
    }
    // Only frames that went through count: a report at the same position says nothing new.
    if (position <= m_lastPosition)
        return;
    m_lastPosition = position;
    if (position - m_firstPosition >= kFramesMeasuredFirst && now > m_firstAt)
        m_secondsPerFrame = (now - m_firstAt) / (position - m_firstPosition);
}

double CVideoDiscTimeLeft::FramePhaseSeconds() const {
    return static_cast<double>(m_frames) * m_secondsPerFrame;
}

double CVideoDiscTimeLeft::MultiplexSeconds() const {
    return Measured() ? MultiplexAfter(FramePhaseSeconds()) : kLeastMultiplexSeconds;
}

int64_t CVideoDiscTimeLeft::RemainingSeconds(double now) const {
    double remaining = 0;
    if (m_phase == kPhaseMultiplex) {
        remaining = MultiplexSeconds() - (now - m_multiplexStarted);
    } else if (!Measured()) {
        // Before a second of the disc has gone through: the guess the question showed.
        remaining = static_cast<double>(m_guess) - (now - m_started);
    } else {
        const double framesEnd = m_firstAt + static_cast<double>(m_frames - m_firstPosition) * m_secondsPerFrame;
        remaining = std::max(framesEnd - now, 0.0) + MultiplexSeconds();
    }
    return static_cast<int64_t>(std::max(remaining, 0.0));
}
