#pragma once
// Still pictures as a YUV4MPEG2 stream, the input the MPEG encoder reads on its standard input.

#include <cstdint>
#include <string>
#include <vector>

// The stream header for PAL video-CD frames (352 × 288, 25 frames a second, 4:2:0).
std::string Yuv4MpegHeader();

// One frame's "FRAME" line and its Y, Cb and Cr planes (4:2:0, studio range) from RGB888
// pixels, rows top-down, 3 bytes a pixel; width and height are even.
std::vector<uint8_t> RgbToYuv420Frame(const uint8_t* rgb, int width, int height);
