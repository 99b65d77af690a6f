// Saving an editor image over a file: the old file stays whole until the new one is complete.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/files/SystemReason.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/RoomShortText.h"
#include "editor/image/FileReplace.h"
#include "editor/image/Raster.h"
#include "editor/strings/ImagerStrings.h"

namespace {

constexpr char kAlbumPageStamp[3] = {'X', '9', 'K'};

std::string SystemReason(int error) {
    return error != 0 ? SystemReasonText(error) : ImagerString(IDS_NOT_WRITTEN);
}

// The system's reason, and for a full disk which disk it is. How much the picture lacks is not
// known: its encoding stopped where the room ran out.
std::string WithRoomShort(int error, const std::string& path) {
    const std::string room = FolderRoomShortText(error, GetParentFolder(path), 0);
    return SystemReason(error) + (room.empty() ? "" : "\n\n" + room);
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
    int streamError = 0;  // a write the system refused under the codec (a full disk)
    const auto write = [&](FILE* stream) {
        if (!EncodeToStdio(stream, type)) {
            streamError = std::ferror(stream) ? errno : 0;
            encodeFailed = true;
            return false;
        }
        if (type == kImageAlbumPage &&
            (std::fseek(stream, 0, SEEK_SET) != 0 ||
             std::fwrite(kAlbumPageStamp, 1, sizeof kAlbumPageStamp, stream) != sizeof kAlbumPageStamp))
            return false;
        // The description goes after the picture's last byte, as the photo had it.
        if (!hasDescription)
            return true;
        const std::string trailer = PhotoDescriptionTrailer(description);
        return std::fseek(stream, 0, SEEK_END) == 0 &&
               std::fwrite(trailer.data(), 1, trailer.size(), stream) == trailer.size();
    };
    int error = 0;
    switch (ReplaceFile(path, write, &error)) {
        case ReplaceResult::kDone:
            return true;
        case ReplaceResult::kAccessDenied:
            ReportDenied(notices, path, error);
            return false;
        case ReplaceResult::kWriteFailed:
            // The system's reason when it refused a write, in the user's language; otherwise
            // the codec's own words say why it gave up.
            if (encodeFailed && streamError == 0) {
                ReportNotSaved(notices, path, LastError());
                return false;
            }
            ReportNotSaved(notices, path, WithRoomShort(encodeFailed ? streamError : error, path));
            return false;
    }
    return false;
}
