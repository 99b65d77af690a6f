#include "organizer/PhotoRotation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ReadOnlyTargets.h"
#include "core/files/ResString.h"
#include "core/image/JpegFile.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/RoomShortText.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/OrganizerStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/ExtendedAttributes.h"
#include "platform/RegularFile.h"
#include "platform/ReplacementFile.h"

namespace {

PhotoTurnOutcome NotTurned(const std::string& why = {}) {
    return {false, why};
}

}  // namespace

void TellPhotoNotTurned(QWidget* owner, const std::string& photo, const std::string& why) {
    zel::RegisterOrganizerStrings();
    zel::ZelMessageBox(owner,
                       FillPlaceholders(LoadResString(zel::IDS_NOT_ROTATED), {photo}) +
                           (why.empty() ? "" : "\n\n" + why),
                       LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

bool RotatePhotoKeepingDescription(const std::string& photo, QWidget* owner) {
    const PhotoTurnOutcome outcome = TurnPhotoKeepingDescription(photo);
    if (!outcome.turned)
        TellPhotoNotTurned(owner, photo, outcome.why);
    return outcome.turned;
}

PhotoTurnOutcome TurnPhotoKeepingDescription(const std::string& photo) {
    // Links and read-only photos are left as they are, and the user is told which and why.
    if (const std::string why = WhyNotWritableInPlace(photo); !why.empty())
        return NotTurned("(" + why + ")");
    struct stat original {};
    if (lstat(photo.c_str(), &original) != 0 || !S_ISREG(original.st_mode))
        return NotTurned();
    // Read through the photo's open descriptor, so that a name that is no valid UTF-8 (a camera
    // card from an old system) turns like any other, and the picture and its description are
    // read from one file.
    const int fd = platform::OpenRegularFile(photo);
    if (fd < 0)
        return NotTurned();
    const std::string source = "/proc/self/fd/" + std::to_string(fd);
    std::string description;
    const bool described = ReadPhotoDescription(source, description) != FALSE;
    // Written without a name beside the photo and named only to take the photo's place: a turn
    // cut short leaves no copy of the photo anywhere, inside the Photo Protector or out. The
    // turned picture goes to the file as it is made, its description after it.
    platform::ReplacementFile file(photo, {.mode = static_cast<int>(original.st_mode & 07777),
                                           .hiddenPrefix = platform::kTurnHiddenPrefix,
                                           .unnamed = true});
    const auto write = [&file](const void* bytes, size_t length) { return file.Write(bytes, length); };
    const std::string trailer = described ? PhotoDescriptionTrailer(description) : std::string();
    // The tags and comments a file manager keeps with the photo go with it: the turn changes the
    // picture, not what the user said about it. A photo that would lose them is not turned.
    int attributesCause = 0;
    const auto carryAttributes = [&] {
        if (CopyExtendedAttributes(fd, file.Descriptor()))
            return true;
        attributesCause = errno != 0 ? errno : EIO;
        return false;
    };
    const bool turned = file.Create() && WriteTurnedJpeg(source, 90, write) &&
                        file.Write(trailer.data(), trailer.size()) && carryAttributes() && file.Commit();
    ::close(fd);
    if (turned)
        return {true, {}};
    // The cause is the failing call's own (a full disk, a folder not writable), kept by the file
    // whatever its clean-up and the journal did after it; a photo that is no JPEG has none. A full
    // disk is named with what the turned photo lacks there once the unfinished copy is gone.
    const int cause = attributesCause != 0 ? attributesCause : file.Error();
    file.Discard();
    const uint64_t needed = static_cast<uint64_t>(original.st_size) + trailer.size();
    return NotTurned(WriteRefusalText(cause, GetParentFolder(photo), needed));
}
