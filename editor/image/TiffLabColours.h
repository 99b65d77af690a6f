#pragma once
// CIE L*a*b* samples of a TIFF page as the screen's red, green and blue, the one conversion of
// every L*a*b* page the editor reads: the page's white point and the sRGB display that libtiff's
// own RGBA reading takes, so a page shows the same colours with an alpha as without.

#include <cstdint>
#include <memory>

#include <tiffio.h>

#include "platform/wintypes.h"

class TiffLabColours {
public:
    explicit TiffLabColours(TIFF* tif);
    ~TiffLabColours();

    // One pixel of 8-bit samples (L* 0..255, a* and b* signed) or 16-bit ones (L* 0..65535,
    // a* and b* signed in 256ths), as blue, green, red.
    RGBQUAD Colour8(uint8_t l, int8_t a, int8_t b) const;
    RGBQUAD Colour16(uint16_t l, int16_t a, int16_t b) const;

private:
    RGBQUAD FromLab(float l, float a, float b) const;
    std::unique_ptr<TIFFCIELabToRGB> m_state;
};
