// Saving an editor image over a file: the old file stays whole until the new one is complete.
#include <cstdio>
#include <string>

#include "core/files/MessageSink.h"
#include "core/image/PhotoDescription.h"
#include "editor/FileReplace.h"
#include "editor/Raster.h"

namespace {

constexpr char kAlbumPageStamp[3] = {'X', '9', 'K'};

void ReportDenied(IMessageSink* notices, const std::string& path) {
    if (!notices)
        return;
    char text[MAX_PATH + 64];
    std::snprintf(text, sizeof text, "Access to %s was denied.", path.c_str());
    notices->Report(text);
}

}  // namespace

bool CRaster::SaveImageFile(const std::string& path, int32_t type, IMessageSink* notices) {
    // The description the target holds now is the one the saved file keeps.
    std::string description;
    const bool hasDescription = ReadPhotoDescription(path, description) != FALSE;

    const auto write = [&](FILE* stream) {
        if (!EncodeToStdio(stream, type))
            return false;
        if (type != kImageAlbumPage)
            return true;
        return std::fseek(stream, 0, SEEK_SET) == 0 &&
               std::fwrite(kAlbumPageStamp, 1, sizeof kAlbumPageStamp, stream) ==
                   sizeof kAlbumPageStamp;
    };
    const auto keepDescription = [&](const std::string& written) {
        return !hasDescription || WritePhotoDescription(written, description) != FALSE;
    };
    switch (ReplaceFile(path, write, keepDescription)) {
        case ReplaceResult::kDone:
            return true;
        case ReplaceResult::kAccessDenied:
            ReportDenied(notices, path);
            return false;
        default:
            return false;
    }
}
