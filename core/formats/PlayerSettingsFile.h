#pragma once
// The player settings file of a self-playing album (selfexe.ini for ZELCab, the autorun CD
// player and the screen saver, miniexe.ini for Pocketreel): section "attrib" holds the album's
// page images, page turns and colours. ZELapp's outputs complete the file shipped in the program
// folder, the players read it from the album they extracted, possibly years later and on
// another machine, so the keys and their defaults are fixed.

#include <string>

#include "core/formats/PlayerAlbumFiles.h"
#include "platform/wintypes.h"

enum class PlayerKind { Zelcab, Pocketreel };

// "selfexe.ini" or "miniexe.ini".
const char* PlayerSettingsFileName(PlayerKind kind);

// The "attrib" keys; the initial values are what a player uses for a missing key.
struct PlayerSettings {
    std::string insidePage = kInsidePageBase;  // viewerpg
    std::string coverPage = kCoverPageBase;    // coverpg
    std::string backPage = kBackPageBase;      // backpg
    int interval = 1;                          // seconds between automatic page turns
    int effect = 1;                            // nffect: 0 weak, 1 normal, 2 strong
    int speed = 1;                             // 0 slow, 1 normal, 2 fast
    int backdrop = 0;                          // blkscrnbg: 1 full-screen backdrop
    COLORREF backdropColor = 0;                // blkscrnbgc
    COLORREF pageColor = 0;                    // bkcolor
    int photoWidth = 240;                      // Pocketreel only
    // langid as text: written only when not empty, so an earlier output's value stays.
    std::string languageId;
    // langid as the players compare it (0 when missing).
    int languageNumber = 0;

    // The players' files in their extraction folder (given with or without a trailing '/'):
    // "<insidePage>.jpg", "<coverPage>.x9k", "<backPage>.x9k".
    std::string InsidePagePath(const std::string& folder) const;
    std::string CoverPagePath(const std::string& folder) const;
    std::string BackPagePath(const std::string& folder) const;
};

// Sets the "attrib" keys in the file at path, in the order the players' older readers expect,
// keeping every other key and section (the toolbar, the screen saver's keys). photowidth is
// written for Pocketreel only. The file loses its read-only attribute first. False when a key
// could not be written; keys written before it stay.
bool WritePlayerSettingsFile(const std::string& path, PlayerKind kind, const PlayerSettings& settings);

// The "attrib" keys of the file; a missing file or key gives the default above. The file comes
// with an album from outside: a page image name that is not a plain file name (a separator,
// "..") is replaced by the default name, so it can never lead outside the album's folder.
PlayerSettings ReadPlayerSettingsFile(const std::string& path, PlayerKind kind);
