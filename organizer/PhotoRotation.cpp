#include "organizer/PhotoRotation.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/image/JpegFile.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/OrganizerStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"

namespace {

bool Fail(QWidget* owner, const std::string& photo, const std::string& temporary) {
    if (!temporary.empty()) RemoveFileNormal(temporary);
    zel::RegisterOrganizerStrings();
    zel::ZelMessageBox(owner, "The photo could not be rotated:\n\n" + photo, LoadResString(57810),
                       MB_OK | MB_ICONWARNING | MB_TOPMOST);
    return false;
}

}  // namespace

bool RotatePhotoKeepingDescription(const std::string& photo, QWidget* owner) {
    struct stat original {};
    if (lstat(photo.c_str(), &original) != 0 || !S_ISREG(original.st_mode))
        return Fail(owner, photo, {});
    std::string description;
    const bool described = ReadPhotoDescription(photo, description) != FALSE;
    // Made with O_EXCL by the unique-name call: never another file's name.
    const auto temporary =
        platform::MakeUniqueTempFile(GetParentFolder(photo), "." + GetFileName(photo) + ".");
    if (!temporary) return Fail(owner, photo, {});
    if (!RotateJpegLossless(photo, 90, *temporary) || FileSizeByStat(*temporary) <= 0)
        return Fail(owner, photo, *temporary);
    if (described && !WritePhotoDescription(*temporary, description))
        return Fail(owner, photo, *temporary);
    chmod(temporary->c_str(), original.st_mode & 07777);
    if (std::rename(temporary->c_str(), photo.c_str()) != 0) return Fail(owner, photo, *temporary);
    return true;
}
