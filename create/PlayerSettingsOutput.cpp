#include "create/PlayerSettingsOutput.h"

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/formats/ThemeTables.h"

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
