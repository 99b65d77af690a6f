#pragma once
// Cutting an MPEG-1 audio track (layers I to III) at a frame boundary, so that a video disc's
// sound ends with its pictures: the multiplexer keeps both streams whole.

#include <string>

// The track's leading frames whose total length does not exceed `seconds`, as bytes; any bytes
// before the first frame (a tag) are dropped. Empty when no frame is found.
std::string CutMpegAudio(const std::string& track, double seconds);

// The playing time of the track's frames in seconds.
double MpegAudioSeconds(const std::string& track);
