// Saving an editor image over a file: the old file stays whole until the new one is complete.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/image/PhotoDescription.h"
#include "editor/image/FileReplace.h"
#include "editor/image/Raster.h"
#include "editor/strings/ImagerStrings.h"

namespace {

constexpr char kAlbumPageStamp[3] = {'X', '9', 'K'};

std::string SystemReason(int error) {
    return error != 0 ? std::strerror(error) : ImagerString(IDS_NOT_WRITTEN);
}

void ReportDenied(IMessageSink* notices, const std::string& path, int error) {
    if (notices)
        notices->Report(FillPlaceholders(ImagerString(IDS_ACCESS_DENIED), {path}) + "\n\n" +
                        SystemReason(error));
}

void ReportNotSaved(IMessageSink* notices, const std::string& path, const std::string& reason) {
    if (notices)
        notices->Report(FillPlaceholders(ImagerString(IDS_NOT_SAVED), {path, reason}));
}

}  // namespace

bool CRaster::SaveImageFile(const std::string& path, int32_t type, IMessageSink* notices) {
    // The description the target holds now is the one the saved file keeps.
    std::string description;
    const bool hasDescription = ReadPhotoDescription(path, description) != FALSE;

    bool encodeFailed = false;
    const auto write = [&](FILE* stream) {
        if (!EncodeToStdio(stream, type)) {
            encodeFailed = true;
            return false;
        }
        if (type != kImageAlbumPage)
            return true;
        return std::fseek(stream, 0, SEEK_SET) == 0 &&
               std::fwrite(kAlbumPageStamp, 1, sizeof kAlbumPageStamp, stream) ==
                   sizeof kAlbumPageStamp;
    };
    const auto keepDescription = [&](const std::string& written) {
        return !hasDescription || WritePhotoDescription(written, description) != FALSE;
    };
    int error = 0;
    switch (ReplaceFile(path, write, keepDescription, &error)) {
        case ReplaceResult::kDone:
            return true;
        case ReplaceResult::kAccessDenied:
            ReportDenied(notices, path, error);
            return false;
        case ReplaceResult::kWriteFailed:
            // The codec's own words say why it gave up; otherwise the system's.
            ReportNotSaved(notices, path, encodeFailed ? LastError() : SystemReason(error));
            return false;
    }
    return false;
}
