/*
 * Makes the Protector folder its owner's alone by taking the group's and others' permissions off
 * it with chmod. The result comes back as a ProtectorPrivacy, which ProtectorNotPrivateText turns
 * into a box text. The two texts that box needs are registered only when a box is actually wanted.
 */
#include "protector/ProtectorPrivacy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/files/SystemReason.h"
#include "platform/Strings.h"

namespace {

void RegisterPrivacyTexts() {
    platform::StringTable::RegisterBuiltIn({
        {IDS_PROTECTOR_NOT_PRIVATE,
         "The Photo Protector [%s] could not be made private: other users of this computer may "
         "see its photos while you are logged in.\n\nThe system says: %s"},
        {IDS_PROTECTOR_OTHERS_FOLDER,
         "The Photo Protector [%s] belongs to another user of this computer, who can see every "
         "photo in it while you are logged in. Keep your photos in a Photo Protector of your "
         "own."},
    });
}

}  // namespace

ProtectorPrivacy KeepProtectorPrivate(const std::string& folder) {
    // By its path, never opened: the start reads nothing of the Folder-Album before its first
    // paint. A link is followed, so the folder it points to is the one made private.
    struct stat info {};
    // A folder that is not there counts as private (the default ProtectorPrivacy); any other stat
    // failure keeps its errno as the reason.
    if (stat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? ProtectorPrivacy{} : ProtectorPrivacy{false, false, errno};
    ProtectorPrivacy privacy;
    if (!S_ISDIR(info.st_mode)) {
        privacy = {false, false, ENOTDIR};
    } else if (info.st_uid != geteuid()) {
        privacy = {false, true, 0};
    } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // Keeps the owner's full rights and the special bits; for example, 0755 becomes 0700 and
        // 02775 becomes 02700.
        const mode_t privateMode = (info.st_mode & 07777 & ~(S_IRWXG | S_IRWXO)) | S_IRWXU;
        if (chmod(folder.c_str(), privateMode) == 0)
            AppendLogLine("The Photo Protector [%s] was open to others (mode %03o); it is now %03o",
                          folder.c_str(), static_cast<unsigned>(info.st_mode & 0777),
                          static_cast<unsigned>(privateMode & 0777));
        else
            privacy = {false, false, errno};
    }
    // A successful chmod leaves isPrivate true, so only the failing cases are logged here.
    if (!privacy.isPrivate)
        AppendLogLine("The Photo Protector [%s] is not private: %s", folder.c_str(),
                      privacy.othersFolder ? "another user's folder" : std::strerror(privacy.error));
    return privacy;
}

std::string ProtectorNotPrivateText(const std::string& folder, const ProtectorPrivacy& privacy) {
    if (privacy.isPrivate)
        return {};
    RegisterPrivacyTexts();
    if (privacy.othersFolder)
        return FillPlaceholders(LoadResString(IDS_PROTECTOR_OTHERS_FOLDER), {folder});
    return FillPlaceholders(LoadResString(IDS_PROTECTOR_NOT_PRIVATE),
                            {folder, SystemReasonText(privacy.error)});
}
