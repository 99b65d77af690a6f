#include "mpegshim/VcdProfile.h"

std::vector<std::string> VcdEncoderOptions() {
    // -f 1: the video-CD profile (MPEG-1, 1152 kbit/s at most); -n p: PAL.
    // -q 8: a quantisation floor. A still is held for whole seconds; at a constant rate the
    // encoder keeps refining it until the frames of the next picture overrun the player's
    // 46 KB buffer, and the multiplexer then refuses the disc ("under-runs"). With the floor a
    // still is sharp after a few frames and the repeats cost next to nothing, while the rate
    // stays capped at the profile's 1152 kbit/s.
    return {"-f", "1", "-n", "p", "-q", "8"};
}

std::vector<std::string> VcdMultiplexerOptions() {
    // -f 1: the video-CD system stream (1411.2 kbit/s, 2324-byte sectors).
    return {"-f", "1"};
}
