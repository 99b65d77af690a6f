#pragma once
// The fixed audio track of the video-disc output: a calm piece synthesised here and encoded to
// MPEG-1 layer II (44.1 kHz stereo, 224 kbit/s) by mjpegtools' mp2enc.

#include <string>

namespace datagen {

// 16-bit stereo WAVE of the piece.
std::string VcdTrackWav();

}  // namespace datagen
