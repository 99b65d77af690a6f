#pragma once
// What the programs' strict readers accept, checked on raw bytes.

#include <string>

namespace installed {

struct PictureInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string problem;
};

// 24-bit BI_RGB BMP with the 40-byte header, bottom-up, rows right after the header.
PictureInfo ReadSkinBmp(const std::string& bytes);
// Baseline JFIF JPEG (SOF0).
PictureInfo ReadBaselineJpeg(const std::string& bytes);

}  // namespace installed
