#pragma once
// The player settings file an output packs: the shipped selfexe.ini or miniexe.ini of the program
// folder, completed with the album's settings. Only the "attrib" keys change; the toolbar
// sections and the screen saver's keys stay as they are.

#include <string>

#include "core/formats/AlbumSettings.h"
#include "core/formats/PlayerSettingsFile.h"

// The player's keys for an album: its page turns and backdrop, the page colour of its
// inside-page theme, the photo width (Pocketreel) and the language chosen at installation (the
// shared registry value "langeid"; empty leaves the file's langid as it is).
PlayerSettings PlayerSettingsForAlbum(const AlbumSettings& album, int photoWidth);

// Writes the keys into programFolder's settings file of that player; false when it could not.
bool WriteOutputPlayerSettings(const std::string& programFolder, PlayerKind kind,
                               const AlbumSettings& album, int photoWidth = 240);
