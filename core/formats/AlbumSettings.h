#pragma once
// AlbumSettings: an album's look and behaviour as one fixed 2364-byte record, stored raw in
// album_set.dat (defaults), org_set.dat (the organizer's own) and an album's qiv_set.dat.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/wintypes.h"

struct AlbumSettings {
    static constexpr size_t kRecordSize = 2364;
    static constexpr size_t kNameSize = 260;
    static constexpr size_t kReservedSize = 1300;
    static constexpr int32_t kVersion = 7;

    std::string coverTheme;   // "coverpg\%s.jpg" and "backpg\%s.jpg"
    std::string insideTheme;  // "insidepg\%s.bmp" and the page colour
    std::string music;        // relative to the Background Music folder; empty = none
    std::string flipSound;    // "bksound\%s.wav"; empty = silent
    std::array<uint8_t, kReservedSize> reserved{};
    int32_t autoplaySeconds = 2;
    int32_t version = kVersion;
    int32_t flipEffect = 1;
    int32_t flipSpeed = 1;
    int32_t backdrop = 0;  // 1 = shown over the full-screen backdrop
    COLORREF backdropColor = 0;

    // The record used for albums without a valid file of their own.
    static AlbumSettings Defaults();
    // The organizer's record when org_set.dat is missing: the defaults, turned faster and lighter.
    static AlbumSettings OrganizerDefaults(const AlbumSettings& defaults);

    std::array<uint8_t, kRecordSize> ToBytes() const;
    // Valid only for exactly kRecordSize bytes holding version 7.
    static std::optional<AlbumSettings> FromBytes(std::span<const uint8_t> bytes);

    bool operator==(const AlbumSettings&) const = default;
};

// Reads a settings file; nothing when it is missing, not exactly one record long or not version 7.
std::optional<AlbumSettings> ReadAlbumSettingsFile(const std::string& path);

// Writes the record whole through a temporary file beside the target, so a failed write never
// leaves a cut-short record; false when it could not be written.
bool WriteAlbumSettingsFile(const std::string& path, const AlbumSettings& settings);

// An album's qiv_set.dat travels with the album and is outside input: a name that is not one of
// the theme or sound tables (or, for music, not a plain relative path below the music folder)
// is replaced by the fallback's. Table names are stored in the table's spelling.
void AcceptOnlyKnownNames(AlbumSettings& settings, const AlbumSettings& fallback);

// Reads the record of the album in `folder` (qiv_set.dat), checked as above; the fallback
// when the album has no valid record.
AlbumSettings LoadAlbumFolderSettings(const std::string& folder, const AlbumSettings& fallback);

// The main frame's three records as read at start: the defaults (album_set.dat), the working
// copy of the album on show (starts as the defaults) and the organizer's own (org_set.dat).
struct FrameSettingsRecords {
    AlbumSettings defaults;
    AlbumSettings working;
    AlbumSettings organizer;
};

// `programFolder` ends with a separator.
FrameSettingsRecords LoadFrameSettingsRecords(const std::string& programFolder);
// Writes album_set.dat and org_set.dat; false when either could not be written.
bool SaveFrameSettingsRecords(const std::string& programFolder, const FrameSettingsRecords& r);
