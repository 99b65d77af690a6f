#pragma once
// CRasterTIF: TIFF reading and writing for the editor's images (type code 4), on libtiff.

#include <cstdint>

#include "editor/image/Raster.h"
#include "editor/image/TiffBinding.h"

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
    bool Fail(const char* text);
    void CloseHandle();
    bool ReadColourPage(const PageTags& tags);
    bool ReadRgbRows(const PageTags& tags);
    bool ReadColourBands(const PageTags& tags);
    bool ReadLinePage(const PageTags& tags);
    bool MakeLinePalette(const PageTags& tags);
    bool StoreLine(const uint8_t* line, uint64_t lineSize, const PageTags& tags, int32_t y);
    bool WritePage();
    uint16_t ChooseCompression(int samples, int bitsPerSample, int photometric) const;

    TIFF* m_tiff = nullptr;
    bool m_multipage = false;
    int32_t m_pageCounter = 0;
    TiffMessages m_messages;
};
