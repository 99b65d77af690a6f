#pragma once
// The player settings file an output packs: the shipped selfexe.ini or miniexe.ini of the program
// folder, completed with the album's settings. Only the "attrib" keys change; the toolbar
// sections and the screen saver's keys stay as they are.

#include <optional>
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

// The settings file of one output run: the program folder's shipped file of that player copied
// into the run's own folder (the file is written anew when none was shipped), so the installed
// file never carries an album's keys. Its path, or nothing when it could not be made there.
std::optional<std::string> CopyPlayerSettingsIntoRun(const std::string& programFolder, const std::string& runFolder,
                                                     PlayerKind kind);

// The copy above completed with the album's keys; nothing when it could not be written. Its
// langid is the installation's choice, else the language of the player's language file the
// album takes along (PlayerLanguageForAlbum).
std::optional<std::string> WriteRunPlayerSettings(const std::string& programFolder, const std::string& runFolder,
                                                  PlayerKind kind, const AlbumSettings& album, int photoWidth = 240);
