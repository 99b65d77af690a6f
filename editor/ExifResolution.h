#pragma once
// The resolution a camera or scanner wrote into a photo's EXIF block: the first directory's
// X and Y resolution and its resolution unit as a length in inches.

#include <cstddef>
#include <cstdint>

struct ExifResolution {
    bool isExif = false;  // an EXIF block was found and its first directory read
    float xResolution = 0;
    float yResolution = 0;
    float resolutionUnit = 0;  // inches per unit; 0 when the block gives none
};

// Reads the APP1 body from its "Exif" identifier on. Every read stays inside the body.
ExifResolution ReadExifResolution(const uint8_t* body, size_t size);
