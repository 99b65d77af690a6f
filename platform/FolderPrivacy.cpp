#include "platform/FolderPrivacy.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool IsOwnerOnlyFolder(const std::string& folder) {
    struct stat status {};
    return stat(folder.empty() ? "." : folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           (status.st_mode & 077) == 0;
}

mode_t NewModeIn(const std::string& folder, mode_t wanted) {
    return IsOwnerOnlyFolder(folder) ? wanted & ~mode_t{077} : wanted;
}

bool OpenForWriting(QSaveFile& file) {
    const QFileInfo target(file.fileName());
    const bool madeNew = !target.exists();
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (madeNew && IsOwnerOnlyFolder(target.absolutePath().toStdString()) &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    return true;
}

}  // namespace platform
