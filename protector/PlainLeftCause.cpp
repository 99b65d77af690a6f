/*
 * Finds why a photo was left unenciphered by checking, in order, the name length, whether the
 * photo can be opened, whether it already starts with the enciphered header, and whether its
 * folder accepts new entries. The first check that applies decides the cause. CauseTextId maps
 * each cause to a string id, and Unknown falls back to the general not-encrypted text.
 */
#include "protector/PlainLeftCause.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "core/files/DescriptorIo.h"
#include "core/files/PathUtils.h"
#include "protector/EjpNames.h"
#include "protector/ProtectorStrings.h"

namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool NameFitsWithEjp(const std::string& path) {
    // The folder's own file system sets the longest name; most allow NAME_MAX bytes.
    const long most = ::pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
    // The 4 is the length of ".ejp". pathconf answers -1 when there is no limit or on error, which
    // is treated as no limit. For example, a 252-byte name on a folder limited to 255 gives 256 >
    // 255, so the name is too long.
    return NameCanTakeEjp(path) &&
           (most <= 0 || GetFileName(path).size() + 4 <= static_cast<size_t>(most));
}

}  // namespace

PlainLeftCause WhyLeftPlain(const std::string& path) {
    if (!NameFitsWithEjp(path))
        return PlainLeftCause::NameTooLong;
    // O_NONBLOCK keeps a FIFO from blocking the open, and O_NOFOLLOW makes a symbolic link fail,
    // which then reports as Unreadable.
    const CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsValid())
        return PlainLeftCause::Unreadable;
    char head[4] = {};
    // The comparison runs only when all four bytes were read, so a shorter file never matches. The
    // literal's four bytes include its closing zero.
    if (ReadFully(fd.Get(), head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
        std::memcmp(head, "EPG", sizeof head) == 0)
        return PlainLeftCause::AlreadyEnciphered;
    // Creating the ".ejp" file needs both write and search permission on the folder.
    if (::access(FolderOf(path).c_str(), W_OK | X_OK) != 0)
        return PlainLeftCause::FolderNotWritable;
    return PlainLeftCause::Unknown;
}

uint32_t CauseTextId(PlainLeftCause cause) {
    switch (cause) {
        case PlainLeftCause::NameTooLong:
            return IDS_PROTECTOR_CAUSE_NAME_TOO_LONG;
        case PlainLeftCause::Unreadable:
            return IDS_PROTECTOR_CAUSE_UNREADABLE;
        case PlainLeftCause::FolderNotWritable:
            return IDS_PROTECTOR_CAUSE_FOLDER_READ_ONLY;
        case PlainLeftCause::AlreadyEnciphered:
            return IDS_PROTECTOR_CAUSE_ALREADY_ENCIPHERED;
        case PlainLeftCause::Unknown:
            break;
    }
    return IDS_PROTECTOR_NOT_ENCRYPTED;
}
