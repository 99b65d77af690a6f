/*
 * Turns an album's settings into player keys and writes them either into the program folder's
 * settings file or into a copy of it for one run. WriteRunPlayerSettings first copies the shipped
 * file into the run folder with CopyPlayerSettingsIntoRun. It then writes the album's keys over
 * that copy, taking the language id from the player's language file when the registry names none.
 */
#include "create/PlayerSettingsOutput.h"
#include "create/PlayerLanguageOutput.h"

#include "core/files/PathUtils.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/formats/ThemeTables.h"
#include "platform/ReplacementFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

PlayerSettings PlayerSettingsForAlbum(const AlbumSettings& album, int photoWidth) {
    PlayerSettings s;
    s.interval = album.autoplaySeconds;
    s.effect = album.flipEffect;
    s.speed = album.flipSpeed;
    // The player takes the backdrop flag as the number 1 or 0.
    s.backdrop = album.backdrop ? 1 : 0;
    s.backdropColor = album.backdropColor;
    s.pageColor = GetThemeColor(album.insideTheme);
    s.photoWidth = photoWidth;
    // When this comes back empty, WriteRunPlayerSettings looks to the player's language file for a
    // language instead.
    s.languageId = ReadRegString(kSharedKeyRoot, kSharedKeyPath, "langeid");
    return s;
}

bool WriteOutputPlayerSettings(const std::string& programFolder, PlayerKind kind,
                               const AlbumSettings& album, int photoWidth) {
    return WritePlayerSettingsFile(PathInFolder(programFolder, PlayerSettingsFileName(kind)), kind,
                                   PlayerSettingsForAlbum(album, photoWidth));
}

std::optional<std::string> CopyPlayerSettingsIntoRun(const std::string& programFolder, const std::string& runFolder,
                                                     PlayerKind kind) {
    // Without a run folder there is no private place to write, so no copy is made.
    if (runFolder.empty())
        return std::nullopt;
    const std::string name = PlayerSettingsFileName(kind);
    const std::string copy = PathInFolder(runFolder, name);
    // Its bytes, not the file: a new file in the run's folder is as private as the folder.
    std::ifstream shipped(PathInFolder(programFolder, name), std::ios::binary);
    // When no file was shipped, the path is returned although nothing exists there yet, and
    // WriteRunPlayerSettings then writes the file with the album's keys.
    if (!shipped)
        return copy;
    std::ostringstream bytes;
    bytes << shipped.rdbuf();
    // A read error on the shipped file or a failed write gives nothing, so no partly copied file
    // is handed on.
    if (shipped.bad() || !platform::ReplaceFileContents(copy, bytes.str(), {.durable = false}))
        return std::nullopt;
    return copy;
}

std::optional<std::string> WriteRunPlayerSettings(const std::string& programFolder, const std::string& runFolder,
                                                  PlayerKind kind, const AlbumSettings& album, int photoWidth) {
    const std::optional<std::string> copy = CopyPlayerSettingsIntoRun(programFolder, runFolder, kind);
    if (!copy)
        return std::nullopt;
    PlayerSettings settings = PlayerSettingsForAlbum(album, photoWidth);
    // The language the album carries the player's texts in, unless the installation chose one.
    if (settings.languageId.empty())
        if (const std::optional<PlayerAlbumLanguage> language = PlayerLanguageForAlbum(programFolder, kind))
            settings.languageId = language->id;
    if (!WritePlayerSettingsFile(*copy, kind, settings))
        return std::nullopt;
    return copy;
}
