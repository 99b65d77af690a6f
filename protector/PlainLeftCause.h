#pragma once
// Why a photo a logout left plain could not be locked, found by looking at the photo itself, so
// that the user is told the true cause and can remove it: a full disk is only one of them.

#include <cstdint>
#include <string>

enum class PlainLeftCause {
    Unknown,            // nothing about the photo stops it: most likely the disk had no room
    NameTooLong,        // its name leaves no room for ".ejp" on its file system
    Unreadable,         // the photo cannot be read
    FolderNotWritable,  // its folder takes no new file
    AlreadyEnciphered,  // its bytes are an .ejp file's, which is never enciphered twice
};

PlainLeftCause WhyLeftPlain(const std::string& path);

// The user's words for a cause other than Unknown, as a string id of ProtectorStrings.h.
uint32_t CauseTextId(PlainLeftCause cause);
