/*
 * Builds the YUV4MPEG2 text the encoder reads. It is one header line, then for each frame a FRAME
 * line, a full-size luma plane and two quarter-size chroma planes. Luma comes from each pixel;
 * each chroma sample comes from the average of a 2 × 2 block.
 */
#include "mpegshim/Yuv4Mpeg.h"

#include <cstring>

#include "mpegshim/MpegShim.h"

namespace {

uint8_t Clamp(int value) {
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

std::string Yuv4MpegHeader() {
    // PAL's 4:3 picture on 352 × 288 has non-square pixels of 59:54.
    return "YUV4MPEG2 W" + std::to_string(kVcdFrameWidth) + " H" + std::to_string(kVcdFrameHeight) +
           " F25:1 Ip A59:54 C420mpeg2\n";
}

std::vector<uint8_t> RgbToYuv420Frame(const uint8_t* rgb, int width, int height) {
    static const char kFrame[] = "FRAME\n";
    const size_t lumaSize = static_cast<size_t>(width) * height;
    const size_t chromaSize = lumaSize / 4;
    std::vector<uint8_t> frame(sizeof kFrame - 1 + lumaSize + 2 * chromaSize);
    std::memcpy(frame.data(), kFrame, sizeof kFrame - 1);
    uint8_t* y = frame.data() + sizeof kFrame - 1;
    uint8_t* cb = y + lumaSize;
    uint8_t* cr = cb + chromaSize;
    // ITU-R BT.601 in integer form (coefficients × 256), as MPEG-1 players expect.
    for (int row = 0; row < height; ++row) {
        const uint8_t* p = rgb + static_cast<size_t>(row) * width * 3;
        // White (255, 255, 255) gives ((220 × 255 + 128) >> 8) + 16 = 235 and black gives 16,
        // which is the studio range.
        for (int x = 0; x < width; ++x, p += 3)
            y[static_cast<size_t>(row) * width + x] = Clamp(((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16);
    }
    for (int row = 0; row < height / 2; ++row) {
        for (int x = 0; x < width / 2; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                const uint8_t* p = rgb + (static_cast<size_t>(row * 2 + dy) * width + x * 2) * 3;
                r += p[0] + p[3];
                g += p[1] + p[4];
                b += p[2] + p[5];
            }
            // The +2 rounds the average of four to nearest: a sum of 10 gives 3 and a sum of 9
            // gives 2.
            r = (r + 2) / 4;
            g = (g + 2) / 4;
            b = (b + 2) / 4;
            const size_t at = static_cast<size_t>(row) * (width / 2) + x;
            // Each row of coefficients sums to zero, so any grey gives 128 in both planes.
            cb[at] = Clamp(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            cr[at] = Clamp(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
    return frame;
}
