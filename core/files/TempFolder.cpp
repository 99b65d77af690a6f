/*
 * Makes run folders in the temp folder and tells them apart from the user's folders.
 * MakeRunFolderIn asks the platform for a held folder, then WriteRunFolderMark writes the mark and
 * flushes it to the disk. HasRunFolderMark later accepts a folder only when its mark is a regular
 * file holding exactly the expected bytes.
 */
#include "core/files/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/files/FolderDelete.h"
#include "core/files/RunFolderDisk.h"
#include "platform/FolderHold.h"
#include "platform/Paths.h"

bool GetTempFolder(std::string& folder) {
    const auto tempFolder = platform::TempFolder();
    // On failure `folder` is set to empty rather than left as it was.
    folder = tempFolder.value_or(std::string());
    return tempFolder.has_value();
}

bool HasRunFolderPrefix(const std::string& name) {
    for (const char* prefix : {kOutputRunPrefix, kAlbumBuildRunPrefix, kPlayerRunPrefix, kJournalRunPrefix})
        if (name.starts_with(prefix))
            return true;
    return false;
}

int WriteRunFolderMark(const std::string& folder) {
    const std::string mark = folder + "/" + kRunFolderMark;
    // O_EXCL makes this fail when a mark, or a link of that name, is already there.
    const int fd = open(mark.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // The mark, its name and the folder's own name are on the disk before the folder is used: a
    // power cut must not leave what a run kept there (a journal naming files beside photos) in
    // a folder that a start takes for the user's, as it would with an empty mark.
    int error = WriteToRunDisk(fd, kRunFolderMarkBytes);
    if (error == 0)
        error = FlushToRunDisk(fd);
    if (error == 0)
        error = FlushRunFolderEntries(folder);
    if (error == 0)
        error = FlushRunFolderEntries(std::filesystem::path(folder).parent_path().string());
    // Closing and unlinking may change errno, so the first error is set again before returning.
    if (error != 0) {
        close(fd);
        unlink(mark.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

bool HasRunFolderMark(const std::string& folder) {
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    // O_NONBLOCK keeps a FIFO of that name from stalling the open; fstat then rejects it as not a
    // regular file.
    const int fd = openat(folderFd, kRunFolderMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    close(folderFd);
    if (fd < 0)
        return false;
    const size_t length = std::strlen(kRunFolderMarkBytes);
    // sizeof counts the terminating NUL, so the buffer is one byte larger than what is read.
    char bytes[sizeof kRunFolderMarkBytes] = {};
    struct stat status {};
    const bool marked = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                        status.st_size == static_cast<off_t>(length) &&
                        pread(fd, bytes, length, 0) == static_cast<ssize_t>(length) &&
                        std::memcmp(bytes, kRunFolderMarkBytes, length) == 0;
    close(fd);
    return marked;
}

std::optional<std::string> MakeRunFolder(const char* prefix, platform::FolderHold& hold) {
    std::string temp;
    if (!GetTempFolder(temp))
        return std::nullopt;
    return MakeRunFolderIn(temp, prefix, hold);
}

std::optional<std::string> MakeRunFolderIn(const std::string& place, const char* prefix,
                                           platform::FolderHold& hold) {
    const std::optional<std::string> folder = platform::MakeHeldTempFolder(place, prefix, hold);
    if (!folder)
        return std::nullopt;
    const int mark = WriteRunFolderMark(*folder);
    // errno is saved first because the release and the delete may change it. The folder is deleted
    // because, without a mark, it would never be taken for a run's.
    if (mark < 0) {
        const int error = errno;
        hold.Release();
        DeleteFolderTree(*folder);
        errno = error;
        return std::nullopt;
    }
    close(mark);
    return folder;
}
