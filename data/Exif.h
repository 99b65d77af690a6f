#pragma once
// A camera-like EXIF block (APP1) written into a JPEG, so the sample photos show data in the
// EXIF dialog and sort by date like photos from a camera.

#include <string>

namespace datagen {

struct CameraShot {
    std::string make = "Mnemora Optics";
    std::string model = "MX-100";
    std::string dateTime;  // "YYYY:MM:DD HH:MM:SS"
    int width = 0;
    int height = 0;
    int exposureDenominator = 125;  // 1/x s
    int fNumberTenths = 56;         // f/5.6
    int iso = 100;
    int focalLengthMm = 35;
    bool flash = false;
};

// The JPEG with an APP1 "Exif" segment placed after its start (and JFIF segment, when there).
std::string AddExif(const std::string& jpeg, const CameraShot& shot);

}  // namespace datagen
