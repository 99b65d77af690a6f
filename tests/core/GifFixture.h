#pragma once
// Builds small GIF files in memory for the decoder and player tests.

#include <QRgb>
#include <cstdint>
#include <string>
#include <vector>

namespace giffixture {

struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows top-down
    bool interlaced = false;
    bool withControl = true;  // write a graphic control extension before the image
    int disposal = 0;
    bool transparent = false;
    int transparentIndex = 0;
    int delayCs = 0;
    std::vector<QRgb> localTable;  // empty: use the global table
    int minCodeSize = 0;           // 0: chosen from the table size
};

// LZW-codes the indices the way GIF encoders do (width growth, full table without clear).
std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& indices, int minCodeSize);

// Wraps code bytes into sub-blocks of at most 255 bytes plus the terminator.
std::string SubBlocks(const std::vector<uint8_t>& bytes);

std::string Header(int width, int height, const std::vector<QRgb>& globalTable,
                   const char* signature = "GIF89a");
std::string FrameBlocks(const Frame& frame);
std::string MakeGif(int width, int height, const std::vector<QRgb>& globalTable,
                    const std::vector<Frame>& frames);

Frame Solid(int left, int top, int width, int height, uint8_t index);

}  // namespace giffixture
