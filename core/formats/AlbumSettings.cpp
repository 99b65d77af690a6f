/*
 * Converts album settings to and from a fixed-size little-endian record, and loads and saves the
 * record files. ToBytes and FromBytes share the offset table below. FromBytes accepts only a
 * record of exactly kRecordSize bytes that carries the current version. An album folder's record
 * is checked name by name through AcceptOnlyKnownNames and falls back to given settings, while the
 * program folder's two records fall back to built-in defaults. Writes replace the whole file
 * through ReplaceFileContents.
 */
#include "core/formats/AlbumSettings.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/formats/ThemeTables.h"
#include "platform/ByteOrder.h"
#include "platform/FixedText.h"
#include "platform/ReplacementFile.h"

namespace {

// The four name fields start 260 bytes apart; the reserved area runs up to the integers, and the
// static_asserts below tie the last field to kRecordSize.
constexpr size_t kCoverOffset = 0;
constexpr size_t kInsideOffset = 260;
constexpr size_t kMusicOffset = 520;
constexpr size_t kSoundOffset = 780;
constexpr size_t kReservedOffset = 1040;
constexpr size_t kSecondsOffset = 2340;
constexpr size_t kVersionOffset = 2344;
constexpr size_t kEffectOffset = 2348;
constexpr size_t kSpeedOffset = 2352;
constexpr size_t kBackdropOffset = 2356;
constexpr size_t kColorOffset = 2360;
static_assert(kColorOffset + 4 == AlbumSettings::kRecordSize);
static_assert(kReservedOffset + AlbumSettings::kReservedSize == kSecondsOffset);

// A music name must stay below the Background Music folder.
bool IsPlainRelativePath(const std::string& name) {
    // An empty name means no music and passes.
    if (name.empty()) return true;
    if (name.front() == '/' || name.front() == '\\') return false;
    std::string part;
    for (size_t i = 0; i <= name.size(); ++i) {
        // The loop runs one step past the end so the last part is checked too; an empty part
        // rejects "a//b" and "a/", and "." or ".." parts reject "../x".
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (part.empty() || part == "." || part == "..") return false;
            part.clear();
        } else {
            part += name[i];
        }
    }
    // A colon anywhere is refused, e.g. "C:x".
    return name.find(':') == std::string::npos;
}

}  // namespace

AlbumSettings AlbumSettings::Defaults() {
    AlbumSettings s;
    s.coverTheme = "Autumn Brown";
    s.insideTheme = "Snowy Day";
    s.flipSound = "Flipping - Normal";
    return s;
}

AlbumSettings AlbumSettings::OrganizerDefaults(const AlbumSettings& defaults) {
    AlbumSettings s = defaults;
    s.flipEffect = 0;
    s.flipSpeed = 2;
    return s;
}

std::array<uint8_t, AlbumSettings::kRecordSize> AlbumSettings::ToBytes() const {
    // The array starts zeroed, so bytes that no field covers are written as zeros.
    std::array<uint8_t, kRecordSize> b{};
    fixedtext::Store(b.data() + kCoverOffset, kNameSize, coverTheme);
    fixedtext::Store(b.data() + kInsideOffset, kNameSize, insideTheme);
    fixedtext::Store(b.data() + kMusicOffset, kNameSize, music);
    fixedtext::Store(b.data() + kSoundOffset, kNameSize, flipSound);
    std::copy(reserved.begin(), reserved.end(), b.begin() + kReservedOffset);
    le::WriteS32(b.data() + kSecondsOffset, autoplaySeconds);
    le::WriteS32(b.data() + kVersionOffset, version);
    le::WriteS32(b.data() + kEffectOffset, flipEffect);
    le::WriteS32(b.data() + kSpeedOffset, flipSpeed);
    le::WriteS32(b.data() + kBackdropOffset, backdrop);
    le::Write32(b.data() + kColorOffset, backdropColor);
    return b;
}

std::optional<AlbumSettings> AlbumSettings::FromBytes(std::span<const uint8_t> b) {
    if (b.size() != kRecordSize) return std::nullopt;
    // A record of another version is rejected whole instead of being read field by field.
    if (le::ReadS32(b.data() + kVersionOffset) != kVersion) return std::nullopt;
    AlbumSettings s;
    s.coverTheme = fixedtext::Load(b.data() + kCoverOffset, kNameSize);
    s.insideTheme = fixedtext::Load(b.data() + kInsideOffset, kNameSize);
    s.music = fixedtext::Load(b.data() + kMusicOffset, kNameSize);
    s.flipSound = fixedtext::Load(b.data() + kSoundOffset, kNameSize);
    std::copy_n(b.begin() + kReservedOffset, kReservedSize, s.reserved.begin());
    s.autoplaySeconds = le::ReadS32(b.data() + kSecondsOffset);
    s.version = kVersion;
    s.flipEffect = le::ReadS32(b.data() + kEffectOffset);
    s.flipSpeed = le::ReadS32(b.data() + kSpeedOffset);
    s.backdrop = le::ReadS32(b.data() + kBackdropOffset);
    s.backdropColor = le::Read32(b.data() + kColorOffset);
    return s;
}

std::optional<AlbumSettings> ReadAlbumSettingsFile(const std::string& path) {
    if (!platform::IsRegularFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte more than a record tells a longer file from an exact one.
    std::vector<uint8_t> bytes(AlbumSettings::kRecordSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // gcount gives the bytes actually read, so a file shorter or longer than kRecordSize leaves a
    // size that FromBytes refuses.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return AlbumSettings::FromBytes(bytes);
}

bool WriteAlbumSettingsFile(const std::string& path, const AlbumSettings& settings) {
    const auto bytes = settings.ToBytes();
    return platform::ReplaceFileContents(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void AcceptOnlyKnownNames(AlbumSettings& s, const AlbumSettings& fallback) {
    const std::string* cover = themes::FindCoverTheme(s.coverTheme);
    // A found name is taken from the table's entry; a name the table lacks takes the fallback's.
    s.coverTheme = cover ? *cover : fallback.coverTheme;
    const std::string* inside = themes::FindInsideTheme(s.insideTheme);
    s.insideTheme = inside ? *inside : fallback.insideTheme;
    // An empty flip sound is kept empty, not replaced.
    if (!s.flipSound.empty()) {
        const std::string* sound = themes::FindFlipSound(s.flipSound);
        s.flipSound = sound ? *sound : fallback.flipSound;
    }
    if (!IsPlainRelativePath(s.music)) s.music.clear();
}

AlbumSettings LoadAlbumFolderSettings(const std::string& folder, const AlbumSettings& fallback) {
    std::optional<AlbumSettings> read = ReadAlbumSettingsFile(folder + "/qiv_set.dat");
    if (!read) return fallback;
    AcceptOnlyKnownNames(*read, fallback);
    return *read;
}

FrameSettingsRecords LoadFrameSettingsRecords(const std::string& programFolder) {
    FrameSettingsRecords r;
    // Names are appended straight to programFolder, unlike the "/" added for album folders, so
    // programFolder must already end in a separator.
    r.defaults = ReadAlbumSettingsFile(programFolder + "album_set.dat")
                     .value_or(AlbumSettings::Defaults());
    // Any backdrop value other than 1 becomes 0.
    if (r.defaults.backdrop != 1) r.defaults.backdrop = 0;
    r.working = r.defaults;
    // The organizer fallback is built from the defaults after that change, e.g. a stored backdrop
    // of 5 reaches the organizer as 0.
    r.organizer = ReadAlbumSettingsFile(programFolder + "org_set.dat")
                      .value_or(AlbumSettings::OrganizerDefaults(r.defaults));
    return r;
}

bool SaveFrameSettingsRecords(const std::string& programFolder, const FrameSettingsRecords& r) {
    // Both writes run before the results are combined, so a failed first write does not skip the
    // second.
    const bool defaultsSaved = WriteAlbumSettingsFile(programFolder + "album_set.dat", r.defaults);
    const bool organizerSaved = WriteAlbumSettingsFile(programFolder + "org_set.dat", r.organizer);
    return defaultsSaved && organizerSaved;
}
