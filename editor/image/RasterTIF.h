#pragma once
// CRasterTIF: TIFF reading and writing for the editor's images (type code 4), on libtiff.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/image/Raster.h"
#include "editor/image/TiffBinding.h"
#include "editor/image/TiffLabColours.h"

class TiffStoredRows;

class CRasterTIF : public CRaster {
public:
    CRasterTIF() { ResetFields(kImageTiff); }
    ~CRasterTIF() override;

    // Reads the page the info block names (the editor always asks for the first).
    bool Decode(CImageFile& file);
    // Writes one page; with append the handle stays open for the next page.
    bool Encode(CImageFile* file, bool append);

private:
    struct PageTags;
    struct ColourReading;
    // What a row reader does with a decoded row: the row's number, its stored samples and a
    // scratch buffer of its own; false on a failure.
    using RowStore = std::function<bool(uint32_t row, const uint8_t* line, uint32_t* scratch)>;
    bool Fail(uint32_t text);  // a number of the string table
    bool Fail(const std::string& reason);
    // A sound page of a kind the decoder does not draw: refused as such, never called damaged.
    bool Refuse(uint32_t text);
    bool Refuse(const std::string& reason);
    void CloseHandle();
    // Admits the picture with what its decode holds beside it (`workingBytes`), then makes it.
    // With `bandBytes`, what each further band of rows decoded on a thread of its own holds:
    // the bands (m_bands) are as many as the cores, the strips and the memory allow.
    bool MakePicture(const PageTags& tags, int bits, bool alpha, uint64_t workingBytes, uint64_t bandBytes = 0);
    // Hands each row of sample plane `plane` of the page (0 where the samples lie together) to
    // `store` with a scratch buffer of `scratchWords` words: in m_bands bands of whole strips,
    // each decoded on a thread of its own by a reader of its own where `stored` reads the page.
    // The rows watcher hears of the rows where `rowsFinal` (the last pass over them). A
    // failure's text, or 0.
    uint32_t StoreRowsInBands(TiffStoredRows* stored, const PageTags& tags, uint64_t scanline, uint64_t scratchWords,
                              uint16_t plane, bool rowsFinal, const RowStore& store);
    bool ReadColourPage(const PageTags& tags);
    // What reading the page row by row holds beside the picture; `stored` is made when the
    // rows can be decoded from the stored bytes a piece at a time.
    uint64_t RowReadingBytes(uint64_t scanline, const PageTags& tags, std::unique_ptr<TiffStoredRows>& stored);
    bool ReadRow(TiffStoredRows* stored, uint32_t row, uint16_t plane, uint8_t* out);
    bool ReadColourRows(ColourReading& reading, const PageTags& tags, TiffStoredRows* stored);
    bool ReadColourPlanes(ColourReading& reading, const PageTags& tags, TiffStoredRows* stored);
    bool ReadColourTiles(ColourReading& reading, const PageTags& tags);
    bool ReadColourStrips(ColourReading& reading, const PageTags& tags);
    void StoreRgba(const uint32_t* rgba, uint32_t left, uint32_t y, uint32_t count);
    // A row of 8-bit RGB samples (and the alpha after them, where `alphaSample`).
    void StoreRgbSamples(const uint8_t* line, uint32_t y, const PageTags& tags, bool alphaSample);
    uint8_t* AlphaRow(uint32_t y);
    bool ReadLinePage(const PageTags& tags);
    // The rows of plane `plane` a row of tiles at a time, each to `store` (with a scratch
    // buffer of `scratchWords` words); `tags` as the plane's own rows hold the samples.
    bool ReadLineTiles(const PageTags& tags, uint64_t lineSize, uint16_t plane, uint64_t scratchWords,
                       const RowStore& store);
    bool MakeLinePalette(const PageTags& tags);
    bool StoreLine(const uint8_t* line, uint64_t lineSize, const PageTags& tags, int32_t y);
    bool WritePage();
    uint16_t ChooseCompression(int samples, int bitsPerSample, int photometric) const;

    TIFF* m_tiff = nullptr;
    CImageFile* m_file = nullptr;  // while a page is decoded
    bool m_multipage = false;
    uint32_t m_bands = 1;  // of the page being decoded
    int32_t m_pageCounter = 0;
    TiffMessages m_messages;
    std::unique_ptr<TiffLabColours> m_lab;  // while an L*a*b* page is decoded
};
