#pragma once
// The EXIF block of a photo as the editor saves it again: the camera's data (date taken, make,
// model, exposure...) stays, while what describes the pixels is made to match the saved picture.

#include <cstdint>
#include <string>

struct SavedPictureFacts {
    int32_t width = 0;
    int32_t height = 0;
    int32_t dpiX = 0;
    int32_t dpiY = 0;
};

// `block` is an APP1 body from its "Exif\0\0" identifier on. The answer has the orientation set
// to 1 (the saved rows are the picture as shown), the pixel sizes of the main and EXIF
// directories and the resolution set from `facts`, and no thumbnail directory (its picture shows
// the photo before the edit); the thumbnail's bytes are cut off when they end the block. Empty
// when the block is no EXIF block the editor can follow: then none is saved rather than one
// describing another picture.
std::string RewriteExifBlock(const std::string& block, const SavedPictureFacts& facts);
