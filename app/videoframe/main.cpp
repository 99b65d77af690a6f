// mnemora-videoframe VIDEO WIDTH HEIGHT: writes one frame of the video, fitted to the size, to
// standard output as a PPM picture. The organizer runs it for video thumbnails, so a damaged
// video can only end this process, never the organizer.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/VideoFrame.h"

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return 2;
    return platform::WriteVideoFramePpm(argv[1], width, height, STDOUT_FILENO) ? 0 : 1;
}
