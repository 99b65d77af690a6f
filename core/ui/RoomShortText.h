#pragma once
// A want of room as every box says it: which disk (the mount point of the file system where room
// ran out) lacks room, and how much more it must have free there. The Photo Protector's walks,
// Rotate and the copies into an album say it in these words.

#include <cstdint>
#include <string>

// How much more a file system with `free` bytes free must have free to take `needed` bytes; 0
// when they fit.
uint64_t RoomShortfall(uint64_t needed, uint64_t free);

// "Drive Space of [<mountPoint>] is not enough!" and below it `missing` (a text with one %s)
// filled with the shortfall's size; nothing said of an amount when the shortfall is 0.
std::string DiskShortText(const std::string& mountPoint, uint64_t shortfall,
                          const std::string& missing);

// For a write of `needed` bytes into `folder` that the system refused for want of room: the disk
// the folder lies on and how much more it must have free now for them. Empty for any other cause.
std::string FolderRoomShortText(int cause, const std::string& folder, uint64_t needed);

// What a box says after its own words of a write into `folder` that the system refused with
// `cause`: the reason in brackets, and for a want of room the disk and how much more it must have
// free for the `needed` bytes. Empty for 0.
std::string WriteRefusalText(int cause, const std::string& folder, uint64_t needed);
