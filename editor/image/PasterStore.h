#pragma once
// CPasterStore: the two images the editor keeps across runs (what Copy and Copy Background put
// aside), each in its own file in the program folder, stored field by field with both regions.

#include <memory>
#include <string>

#include "editor/image/Raster.h"

constexpr size_t kInfoBlockSize = 364;

class CPasterStore {
public:
    // "<folder>qivpaster.dat" and "<folder>qivbackpaster.dat".
    static std::string PasterPath(const std::string& programFolder);
    static std::string BackPasterPath(const std::string& programFolder);

    // A new image from the file, or nullptr when it is missing, short or damaged.
    std::unique_ptr<CRaster> Load(const std::string& path);
    // False when there is no image or the file cannot be written completely; a failed save
    // leaves the file that was there.
    bool Save(const std::string& path, const CRaster* image);

private:
    bool m_writing = false;  // the direction of the last call
};

// The info block in its stored form, and back. The fields that only mean something in memory
// (row position, sharing owner) are written as 0 and never read.
void StoreInfoBlock(const CRaster& image, uint8_t* block);
void LoadInfoBlock(const uint8_t* block, RasterInfo& info);
