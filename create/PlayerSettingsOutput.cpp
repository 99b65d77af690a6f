#include "create/PlayerSettingsOutput.h"

#include "core/files/PathUtils.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/formats/ThemeTables.h"

#include <filesystem>

PlayerSettings PlayerSettingsForAlbum(const AlbumSettings& album, int photoWidth) {
    PlayerSettings s;
    s.interval = album.autoplaySeconds;
    s.effect = album.flipEffect;
    s.speed = album.flipSpeed;
    s.backdrop = album.backdrop ? 1 : 0;
    s.backdropColor = album.backdropColor;
    s.pageColor = GetThemeColor(album.insideTheme);
    s.photoWidth = photoWidth;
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
    if (runFolder.empty())
        return std::nullopt;
    const std::string name = PlayerSettingsFileName(kind);
    const std::string copy = PathInFolder(runFolder, name);
    std::error_code error;
    std::filesystem::copy_file(PathInFolder(programFolder, name), copy,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error && error != std::errc::no_such_file_or_directory)
        return std::nullopt;
    return copy;
}

std::optional<std::string> WriteRunPlayerSettings(const std::string& programFolder, const std::string& runFolder,
                                                  PlayerKind kind, const AlbumSettings& album, int photoWidth) {
    const std::optional<std::string> copy = CopyPlayerSettingsIntoRun(programFolder, runFolder, kind);
    if (!copy || !WriteOutputPlayerSettings(runFolder, kind, album, photoWidth))
        return std::nullopt;
    return copy;
}
