#include "organizer/PhotoRotation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/files/FileCopy.h"
#include "core/files/FileUtils.h"
#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ReadOnlyTargets.h"
#include "core/files/ResString.h"
#include "core/image/JpegFile.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/OrganizerStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/Trash.h"

namespace {

bool Fail(QWidget* owner, const std::string& photo, const std::string& temporary,
          const std::string& why = {}) {
    if (!temporary.empty()) RemoveFileNormal(temporary);
    zel::RegisterOrganizerStrings();
    zel::ZelMessageBox(owner,
                       FillPlaceholders(LoadResString(zel::IDS_NOT_ROTATED), {photo}) +
                           (why.empty() ? "" : "\n\n(" + why + ")"),
                       LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
    return false;
}

// The turn itself works on names as text; a name that is no valid UTF-8 (a camera card from an
// old system) is reached by its bytes: the photo through its open descriptor, the result
// through a scratch file of the program's own that is then copied beside the photo.
bool TurnByBytes(const std::string& photo, const std::string& temporary) {
    if (platform::NameRoundTrips(photo) && platform::NameRoundTrips(temporary))
        return RotateJpegLossless(photo, 90, temporary) != FALSE;
    const int fd = platform::OpenRegularFile(photo);
    if (fd < 0) return false;
    const std::string source = "/proc/self/fd/" + std::to_string(fd);
    const std::optional<std::string> folder = platform::TempFolder();
    const std::optional<std::string> scratch =
        folder ? platform::MakeUniqueTempFile(*folder, "rotate") : std::nullopt;
    const bool turned = scratch && RotateJpegLossless(source, 90, *scratch) &&
                        CopyFileAsk(*scratch, temporary, false);
    ::close(fd);
    if (scratch) RemoveFileNormal(*scratch);
    return turned;
}

}  // namespace

bool RotatePhotoKeepingDescription(const std::string& photo, QWidget* owner) {
    // Links and read-only photos are left as they are, and the user is told which and why.
    if (const std::string why = WhyNotWritableInPlace(photo); !why.empty())
        return Fail(owner, photo, {}, why);
    struct stat original {};
    if (lstat(photo.c_str(), &original) != 0 || !S_ISREG(original.st_mode))
        return Fail(owner, photo, {});
    std::string description;
    const bool described = ReadPhotoDescription(photo, description) != FALSE;
    // Made with O_EXCL by the unique-name call: never another file's name.
    const auto temporary =
        platform::MakeUniqueTempFile(GetParentFolder(photo), "." + GetFileName(photo) + ".");
    if (!temporary) return Fail(owner, photo, {});
    if (!TurnByBytes(photo, *temporary) || FileSizeByStat(*temporary) <= 0)
        return Fail(owner, photo, *temporary);
    if (described && !WritePhotoDescription(*temporary, description))
        return Fail(owner, photo, *temporary);
    chmod(temporary->c_str(), original.st_mode & 07777);
    if (std::rename(temporary->c_str(), photo.c_str()) != 0) return Fail(owner, photo, *temporary);
    return true;
}
