#pragma once
// The built-in texts both players show (their string tables share these numbers).

#include <cstdint>

class QWidget;

namespace player {

constexpr uint32_t IDS_WARNING = 57810;          // "Warning!"
constexpr uint32_t IDS_OPENING_ALBUM = 57813;    // "Opening! Please wait ..."
// Texts of our own: which of the album's pages could not be found, its path at "%s".
constexpr uint32_t IDS_COVER_PAGE_MISSING = 61401;
constexpr uint32_t IDS_BACK_PAGE_MISSING = 61402;

// Registers the texts with the string table; safe to call more than once.
void RegisterPlayerStrings();

// The box that says a received album did not arrive whole, and what the receiver can do.
void TellDamagedAlbum(QWidget* owner = nullptr);

}  // namespace player
