#pragma once
// The LZW stage of a GIF image, apart from the file's block structure.

#include <cstdint>
#include <vector>

// The LZW stage alone: decodes the image data of one frame into width x height indices,
// placing rows in interlace order when asked. Answers false for a corrupt code stream
// (a code beyond the next free one, a bad code after a clear, a minimum code size outside
// 1..11). Data that ends before the end code leaves the remaining pixels at 0.
bool DecodeGifLzw(const std::vector<uint8_t>& data, int minCodeSize, int width, int height,
                  bool interlaced, std::vector<uint8_t>& pixels);
