#pragma once
// One still frame of a video for a thumbnail. Video decoders can hang or crash on a damaged
// file, so the frame is taken by a small helper program ("mnemora-videoframe" in the program
// folder) that hands it back as a PPM picture through a pipe; the caller waits at most a time
// limit and ends the helper when it is over. Nothing of the video reaches the disk.

#include <QImage>
#include <string>

namespace platform {

constexpr const char* kVideoFrameProgram = "mnemora-videoframe";

// The frame scaled to fit width x height (aspect kept); null when the helper is missing, the
// video gives no frame, or the time limit passed.
QImage GrabVideoFrame(const std::string& path, int width, int height, int timeoutMs);

// The helper's own work: decodes a frame and writes it as a binary PPM to the descriptor.
// False when the video gives no frame.
bool WriteVideoFramePpm(const std::string& path, int width, int height, int fd);

// A binary PPM ("P6", maxval 255) as a picture; null for anything else.
QImage ReadPpm(const QByteArray& bytes);

}  // namespace platform
