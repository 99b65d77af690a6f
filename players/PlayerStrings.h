#pragma once
// The built-in texts both players show (their string tables share these numbers).

#include <cstdint>

namespace player {

constexpr uint32_t IDS_WARNING = 57810;          // "Warning!"
constexpr uint32_t IDS_OPENING_ALBUM = 57813;    // "Opening! Please wait ..."

// Registers the texts with the string table; safe to call more than once.
void RegisterPlayerStrings();

}  // namespace player
