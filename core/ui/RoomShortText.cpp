/*
 * Builds the texts a box shows after a write that the system refused. The needed size is rounded
 * up to the file system's whole blocks and compared with its free bytes. Any shortfall is added
 * under the drive's own text. WriteRefusalText puts the reason in brackets first and adds the room
 * text only when the cause is a want of room.
 */
#include "core/ui/RoomShortText.h"

#include <sys/statvfs.h>

#include "core/files/DiskDrives.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/files/SystemReason.h"
#include "core/ui/FileProperties.h"
#include "core/ui/ZelStrings.h"

namespace {

// A file takes whole blocks of its file system: the bytes rounded up to them.
uint64_t InWholeBlocks(const std::string& folder, uint64_t bytes) {
    struct statvfs info {};
    // Falls back to the raw byte count when statvfs fails or reports a zero fragment size, which
    // also avoids dividing by zero.
    if (statvfs(folder.c_str(), &info) != 0 || info.f_frsize == 0)
        return bytes;
    // With a fragment size of 4096, a write of 5000 bytes becomes (5000 + 4095) / 4096 * 4096 =
    // 8192.
    return (bytes + info.f_frsize - 1) / info.f_frsize * info.f_frsize;
}

}  // namespace

uint64_t RoomShortfall(uint64_t needed, uint64_t free) {
    // Only needed < free counts as fitting: 100 needed with 100 free gives 1, and 150 needed with
    // 100 free gives 51.
    return needed < free ? 0 : needed - free + 1;
}

std::string DiskShortText(const std::string& mountPoint, uint64_t shortfall,
                          const std::string& missing) {
    const std::string disk = zel::DriveSpaceShortText(mountPoint);
    // A zero shortfall leaves only the drive's text, with no amount.
    if (shortfall == 0)
        return disk;
    return disk + "\n\n" +
           FillPlaceholders(missing, {FormatSizeText(static_cast<int64_t>(shortfall))});
}

std::string FolderRoomShortText(int cause, const std::string& folder, uint64_t needed) {
    if (!IsWantOfRoom(cause))
        return {};
    const uint64_t shortfall =
        RoomShortfall(InWholeBlocks(folder, needed), GetFreeDiskBytes(folder));
    return DiskShortText(FileSystemMountPoint(folder), shortfall,
                         UiString(62830, "%s more free space is needed there."));
}

std::string WriteRefusalText(int cause, const std::string& folder, uint64_t needed) {
    // Cause 0 means no refusal, so there is nothing to say.
    if (cause == 0)
        return {};
    const std::string room = FolderRoomShortText(cause, folder, needed);
    return "(" + SystemReasonText(cause) + ")" + (room.empty() ? "" : "\n\n" + room);
}
