#pragma once
// Rows of a TIFF page's strips decoded straight from the stored bytes, read from the file a
// piece at a time. The library reads a compressed strip's stored bytes whole before it
// decodes its first row, so a picture stored as one strip would be held twice; for the
// codecs TIFF writers use for photos (none, Deflate, LZW, PackBits, with or without the
// horizontal predictor) this reader holds a few kilobytes whatever the strip's size.

#include <cstdint>
#include <memory>

#include <tiffio.h>

class CImageFile;

class TiffStoredRows {
public:
    // Whether the page `tif` (whose strips are in `file`) can be read this way.
    static bool Takes(TIFF* tif, CImageFile& file);

    // Reads the strip table of `tif` at once: the library's handle is not touched after.
    TiffStoredRows(TIFF* tif, CImageFile& file);
    ~TiffStoredRows();

    // Another reader of the same page, with a codec of its own: readers of one page may each
    // run on a thread of their own (their reads of the file take turns).
    std::unique_ptr<TiffStoredRows> Sibling() const;
    uint32_t RowsPerStrip() const { return m_rowsPerStrip; }
    uint32_t StripsPerPlane() const { return m_stripsPerPlane; }

    // The stored row `row` of sample plane `plane` (0 when the samples lie together), as
    // TIFFReadScanline gives it: rows of one plane are read in order; going back starts the
    // strip again. False on damaged data.
    bool ReadRow(uint32_t row, uint16_t plane, uint8_t* out);

private:
    struct Codec;
    struct Page;
    TiffStoredRows(const TiffStoredRows& other, int);
    bool StartStrip(uint32_t strip);
    bool DecodeRow(uint8_t* out);
    void UndoPredictor(uint8_t* row) const;

    std::shared_ptr<Page> m_page;
    uint64_t m_rowBytes = 0;
    uint32_t m_rowsPerStrip = 1;
    uint32_t m_length = 0;  // rows of the page
    uint32_t m_stripsPerPlane = 1;
    uint16_t m_compression = COMPRESSION_NONE;
    uint16_t m_predictor = PREDICTOR_NONE;
    uint16_t m_bits = 8;
    uint16_t m_stride = 1;  // samples of a pixel in a row
    bool m_swap = false;
    uint32_t m_strip = UINT32_MAX;
    uint32_t m_nextRow = 0;  // of the strip now started
    std::unique_ptr<Codec> m_codec;
};
