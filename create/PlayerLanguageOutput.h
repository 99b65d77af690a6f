#pragma once
// The language an album takes along for its player. An album made while ZELapp speaks a language
// file's language carries the player's own language file of the program folder ("zelcab.lang",
// Pocketreel's "pocketreel.lang") and names that language in its settings file (langid), so the
// player speaks it on a desktop that speaks it too.

#include <optional>
#include <string>

#include "core/formats/PlayerSettingsFile.h"

struct PlayerAlbumLanguage {
    std::string file;  // the player's language file in the program folder
    std::string id;    // its language ("de", "pt_BR"), as langid names it
};

// "zelcab.lang" or "pocketreel.lang".
const char* PlayerLanguageFileName(PlayerKind kind);

// Nothing while ZELapp speaks English (no language file loaded) or when the program folder holds
// no language file of that player. The id is the language the player's file names, else the one
// ZELapp's file speaks.
std::optional<PlayerAlbumLanguage> PlayerLanguageForAlbum(const std::string& programFolder, PlayerKind kind);
