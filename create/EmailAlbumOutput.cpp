/*
 * Holds the e-mail album's size and quality tables, turns a measured byte count into the estimate
 * text, and packs the built album program into its ZIP.
 */
#include "create/EmailAlbumOutput.h"

#include <algorithm>

#include "core/files/MessageFormat.h"
#include "core/files/TextHelpers.h"
#include "core/formats/ZipWriter.h"
#include "core/ui/UiText.h"

namespace {

const char* const kSizeEntries[kEmailAlbumSizeCount] = {"350 x 260", "400 x 290", "450 x 320",
                                                        "500 x 350", "550 x 380", "600 x 410",
                                                        "650 x 450", "700 x 480", "750 x 510"};
const int kQualities[kEmailAlbumMaxCompression + 1] = {99, 89, 79, 69, 59, 49, 39, 30};

}  // namespace

const char* EmailAlbumSizeEntry(int index) {
    // Out-of-range indexes are clamped, not rejected. For example, -1 gives "350 x 260" and 12
    // gives "750 x 510".
    return kSizeEntries[std::clamp(index, 0, kEmailAlbumSizeCount - 1)];
}

int EmailAlbumWidth(const std::string& sizeEntry) {
    int width = 0;
    // Reads at most three leading digits and stops at the first non-digit, so an entry without
    // leading digits gives 0.
    for (size_t i = 0; i < 3 && i < sizeEntry.size() && sizeEntry[i] >= '0' && sizeEntry[i] <= '9'; ++i)
        width = width * 10 + (sizeEntry[i] - '0');
    return width;
}

int EmailAlbumQuality(int compression) {
    return kQualities[std::clamp(compression, 0, kEmailAlbumMaxCompression)];
}

std::string EmailEstimateText(std::optional<uint64_t> bytes) {
    if (!bytes || *bytes == 0)
        return UiString(62290, "The size of the Email-Sized Photo Album could not be measured: no album was made.");
    // Rounds up to whole kilobytes. For example, 1,500,000 bytes is 1464.84 KB and is shown as
    // 1,465.
    const uint64_t kilobytes = (*bytes + 1023) / 1024;
    return FillPlaceholders(UiString(62291, "Estimated File Size For The Email-Sized Photo Album: %s KB"),
                            {FormatThousands(static_cast<int64_t>(kilobytes))});
}

bool WriteEmailAlbumZip(const std::string& programPath, const std::string& zipPath) {
    CZipWriter zip;
    // Stores the program at level 9, the strongest compression. If creating or adding fails, the
    // function returns false without calling Close.
    if (!zip.Create(zipPath) || !zip.AddFile(programPath, kEmailProgramName, 9))
        return false;
    return zip.Close();
}
