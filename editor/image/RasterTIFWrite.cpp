// Writing TIFF pages from an editor image.
#include <cstdio>
#include <vector>

#include "editor/image/ImageFile.h"
#include "editor/image/RasterTIF.h"
#include "editor/strings/ImagerStrings.h"

namespace {

// The three fax codecs code bilevel data only, which CompressionFits checks together as one sample
// of one bit.
bool IsFaxCompression(uint16_t c) {
    return c == COMPRESSION_CCITTRLE || c == COMPRESSION_CCITTFAX3 || c == COMPRESSION_CCITTFAX4;
}

// Whether the library can write compression `c` for pages of this form. A picture that came
// from a 1-bit fax TIFF and was turned into colour must not be written with fax compression.
bool CompressionFits(uint16_t c, int samples, int bitsPerSample, int photometric) {
    // A codec the library was built without cannot write at all, so it is refused before any form
    // check.
    if (!TIFFIsCODECConfigured(c))
        return false;
    if (IsFaxCompression(c))
        return bitsPerSample == 1 && samples == 1;
    // The lossless codecs accept any form the writer produces. JPEG accepts only 8-bit RGB or
    // 8-bit grey. Any other kept compression falls back to the depth-based choice.
    switch (c) {
        case COMPRESSION_NONE:
        case COMPRESSION_LZW:
        case COMPRESSION_PACKBITS:
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            return true;
        case COMPRESSION_JPEG:
            return bitsPerSample == 8 && ((photometric == PHOTOMETRIC_RGB && samples == 3) ||
                                          (photometric == PHOTOMETRIC_MINISBLACK && samples == 1));
        default:
            return false;
    }
}

}  // namespace

// The compression kept in Info() is reused when it is nonzero and fits this page's form. Otherwise
// the choice goes by depth. For example, a 1-bit page gets fax group 4 and an 8-bit page gets
// PackBits. Any unlisted depth is written uncompressed.
uint16_t CRasterTIF::ChooseCompression(int samples, int bitsPerSample, int photometric) const {
    const auto kept = static_cast<uint16_t>(Info().tiffCompression);
    if (kept != 0 && CompressionFits(kept, samples, bitsPerSample, photometric))
        return kept;
    switch (BitCount()) {
        case 1:
            return COMPRESSION_CCITTFAX4;
        case 8:
            return COMPRESSION_PACKBITS;
        case 24:
            // The library's JPEG writer takes three-sample RGB only; a picture with an alpha
            // channel keeps it losslessly.
            return samples == 3 ? COMPRESSION_JPEG : COMPRESSION_LZW;
        default:
            return COMPRESSION_NONE;
    }
}

// Writes one page per call. With append true, the page's directory is written and the handle stays
// open for the next page. With append false, the file is flushed and the handle is closed, which
// ends the file. The page count and multipage flag are then reset, so the next call starts a new
// file.
bool CRasterTIF::Encode(CImageFile* file, bool append) {
    if (!file)
        return Fail(IDS_TIFF_NULL_FILE);
    if (IsEmpty())
        return Fail(IDS_CODEC_NULL_IMAGE);
    // The handle is opened on the first page only. Later pages go to the same handle, and the
    // `file` passed on those calls is not reopened.
    if (!m_tiff) {
        m_messages = {};
        m_tiff = OpenTiffOnFile(*file, "w", m_messages);
        if (!m_tiff)
            return Fail(IDS_TIFF_INIT);
    }
    // Pages get page tags when more are to follow or some came before. Calls with append true,
    // true, false give three tagged pages. A single call with append false gives an untagged
    // single page.
    if (append || m_pageCounter > 0)
        m_multipage = true;
    // The counter is raised before WritePage so that page names and numbers count from 1.
    ++m_pageCounter;
    if (!WritePage())
        return Fail(IDS_TIFF_SAVE);
    // TIFFWriteDirectory finishes this page so the next Encode call begins a fresh directory.
    if (append) {
        if (!TIFFWriteDirectory(m_tiff))
            return Fail(IDS_TIFF_SAVE_DIRECTORY);
        return true;
    }
    // On the last page, the flush writes out the final directory and any pending data before the
    // handle closes.
    if (!TIFFFlush(m_tiff))
        return Fail(IDS_TIFF_SAVE);
    CloseHandle();
    m_multipage = false;
    m_pageCounter = 0;
    return true;
}

// The depth settles the layout. A 24-bit picture becomes three or four 8-bit samples, an 8-bit
// picture with alpha becomes value plus alpha, and anything else is one sample of the picture's
// own depth.
bool CRasterTIF::WritePage() {
    const int bits = BitCount();
    const uint32_t width = static_cast<uint32_t>(Width());
    int samples = 1;
    int bitsPerSample = bits;
    if (bits == 24) {
        samples = HasAlpha() ? 4 : 3;
        bitsPerSample = 8;
    } else if (bits == 8 && HasAlpha()) {
        samples = 2;
    }
    int photometric = PHOTOMETRIC_RGB;
    // Min-is-white 1-bit: bits are inverted on the way out when entry 0 is the darker one,
    // so the file looks like the picture without touching the picture itself.
    bool invertBits = false;
    if (bits == 1) {
        photometric = PHOTOMETRIC_MINISWHITE;
        invertBits = CompareGray(PaletteEntry(0), PaletteEntry(1)) < 0;
    } else if (bits < 24) {
        // Depths between 1 and 24 are written as grey when the palette is grey; otherwise they get
        // a colour map.
        photometric = HasGrayPalette() ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE;
    }

    TIFF* t = m_tiff;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(Height()));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(samples));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bitsPerSample));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, static_cast<uint16_t>(photometric));
    // Declaring the last sample unassociated alpha lets readers tell it from a colour channel.
    if (samples == 2 || samples == 4) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(HorizontalDpi()));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(VerticalDpi()));
    if (m_multipage) {
        char name[32];
        std::snprintf(name, sizeof name, "Page %d", m_pageCounter);
        TIFFSetField(t, TIFFTAG_PAGENAME, name);
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        // The page number counts from 0. The total is left 0, since the number of pages is not
        // known while pages are still being written.
        TIFFSetField(t, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(m_pageCounter - 1),
                     static_cast<uint16_t>(0));
    } else {
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
    }
    if (photometric == PHOTOMETRIC_PALETTE) {
        // Scaling by 257 maps 0..255 exactly onto 0..65535 (255 * 257 = 65535). Entries past
        // ColorsUsed stay 0. The three pointers each start a 256-entry table, which covers any
        // depth up to 8.
        std::vector<uint16_t> map(3 * 256, 0);
        for (uint32_t i = 0; i < ColorsUsed() && i < 256; ++i) {
            const RGBQUAD c = PaletteEntry(i);
            map[i] = static_cast<uint16_t>(c.rgbRed * 257);
            map[256 + i] = static_cast<uint16_t>(c.rgbGreen * 257);
            map[512 + i] = static_cast<uint16_t>(c.rgbBlue * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }
    const uint16_t compression = ChooseCompression(samples, bitsPerSample, photometric);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    // Passing 0 asks the library for its default rows per strip.
    uint32_t rowsPerStrip = TIFFDefaultStripSize(t, 0);
    // The horizontal predictor is set only for whole-byte samples, where differences between
    // neighbouring samples are what it codes.
    if (compression == COMPRESSION_LZW && bitsPerSample >= 8) {
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    }
    if (compression == COMPRESSION_JPEG) {
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, static_cast<int>(Info().jpegQuality));
        // JPEG codes rows in blocks of 8, so the strip height is rounded up: 13 rows become (13 +
        // 7) / 8 * 8 = 16.
        rowsPerStrip = (rowsPerStrip + 7) / 8 * 8;
    }
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);

    // The buffer is the larger of the picture's own row and the interleaved output row, so either
    // copy path fits.
    std::vector<uint8_t> line(std::max<size_t>(RowLength(), size_t{width} * samples));
    for (int32_t y = 0; y < Height(); ++y) {
        const uint8_t* row = Row(y);
        if (samples == 1) {
            std::copy(row, row + RowLength(), line.begin());
            if (invertBits) {
                for (uint8_t& b : line) b = static_cast<uint8_t>(~b);
            }
        } else if (samples == 2) {
            for (uint32_t x = 0; x < width; ++x) {
                line[2 * x] = row[x];
                line[2 * x + 1] = AlphaAt(static_cast<int32_t>(x), y);
            }
        } else {
            // The picture's rows hold each pixel as blue, green, red. These bytes are reversed
            // into the red, green, blue order the RGB photometric expects, and alpha from AlphaAt
            // is appended when there are four samples.
            for (uint32_t x = 0; x < width; ++x) {
                uint8_t* out = line.data() + size_t{x} * samples;
                out[0] = row[3 * x + 2];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x];
                if (samples == 4)
                    out[3] = AlphaAt(static_cast<int32_t>(x), y);
            }
        }
        // Rows are written in order from 0. Any failure stops the page, and Encode then reports
        // IDS_TIFF_SAVE.
        if (TIFFWriteScanline(t, line.data(), static_cast<uint32_t>(y), 0) < 0)
            return false;
    }
    return true;
}
