#pragma once
// Small JPEG files made with the library directly, so the tests do not lean on the code they test.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace jpegfixture {

struct Options {
    int width = 64;
    int height = 48;
    int components = 3;  // 1 grey, 3 colour, 4 CMYK (Adobe, inverted)
    int quality = 95;
    bool jfif = true;
    bool progressive = false;  // false: the caller's segments come first after the start of image
    bool arithmetic = false;   // arithmetic coding in place of Huffman's
    // The first component's sampling of a colour picture (the others take 1 x 1); 0 x 0 keeps
    // the library's 2 x 2.
    int hSampling = 0, vSampling = 0;
    // Coding units between restart markers (a DRI segment), or rows of units; 0: none.
    int restartInterval = 0, restartRows = 0;
    // Segments written right after the start of image: marker code and body.
    std::vector<std::pair<int, std::string>> segments;
    // Every pixel of a CMYK picture (C, M, Y, K as stored).
    uint8_t cmyk[4] = {200, 100, 50, 128};
    // The colour at (x, y) of a colour picture; PatternAt when not set.
    std::function<void(int x, int y, uint8_t rgb[3])> pattern;
};

// The pattern every colour fixture shows at (x, y): red, green, blue.
void PatternAt(int x, int y, uint8_t rgb[3]);

std::string MakeJpeg(const Options& options);

// An APP1 body "Exif" whose second directory carries `thumbnail` as the embedded JPEG.
std::string ExifWithThumbnail(const std::string& thumbnail);

// Four flat quadrants of a width × height picture: red top left, green top right, blue bottom
// left, white bottom right, so every corner tells where it came from.
void QuadrantAt(int x, int y, int width, int height, uint8_t rgb[3]);

// An APP1 body "Exif" whose first directory holds only the orientation tag.
std::string ExifWithOrientation(int orientation, bool bigEndian = false);

// An APP1 body "Exif" (little-endian) with the orientation tag in the first directory, in the
// Exif sub-directory and in its Interop sub-directory, each where its value is not 0: some
// cameras and tools write the tag into a sub-directory as well or only.
std::string ExifWithOrientationIn(int first, int exif, int interop);

// The JPEG as an album page file: its first three bytes replaced by "X9K".
std::string AsPageFile(std::string jpeg);

}  // namespace jpegfixture
