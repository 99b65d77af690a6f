#pragma once
// CJpegImage: JPEG reading and writing for the editor's images (type code 2; album page
// files, type 3, are the same JPEG data).

#include "core/image/ExifReader.h"
#include "editor/image/Raster.h"

class CJpegImage : public CRaster {
public:
    CJpegImage() { ResetFields(kImageJpeg); }

    // Decodes from the file's current position; an album page stamp is accepted in place of
    // the start-of-image marker.
    bool Decode(CImageFile& file);
    // Writes a baseline JFIF at the image's quality and resolution, with the EXIF block the
    // picture was read with, brought up to date.
    bool Encode(CImageFile& file);

    // The camera data found by the last decode; isExif is false for an album page file.
    const ExifSummary& Exif() const { return m_exif; }

private:
    void ApplyResolution(bool sawJfif, int densityUnit, int xDensity, int yDensity);

    ExifSummary m_exif{};
};
