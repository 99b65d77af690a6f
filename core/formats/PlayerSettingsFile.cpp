/*
 * Maps a player kind to its settings file name and writes or reads the "attrib" keys through the
 * platform profile calls, one key per call. Writing stops at the first key that fails. Reading
 * takes each key's fallback from a freshly built PlayerSettings, so the struct's initial values
 * and the read fallbacks cannot drift apart. Page image names read back pass through PlainNameOr
 * before any path is built from them with PathInFolder.
 */
#include "core/formats/PlayerSettingsFile.h"

#include "core/files/ReadOnlyTargets.h"
#include "core/formats/AlbumPackage.h"
#include "platform/Profile.h"

namespace {

constexpr char kSection[] = "attrib";

// The page images sit beside the settings file in the album's folder, under plain names only.
std::string PlainNameOr(const std::string& value, const char* fallback) {
    return IsSafePackageEntryName(value) ? value : std::string(fallback);
}

}  // namespace

const char* PlayerSettingsFileName(PlayerKind kind) {
    return kind == PlayerKind::Pocketreel ? kPocketreelSettingsFile : kZelcabSettingsFile;
}

std::string PlayerSettings::InsidePagePath(const std::string& folder) const {
    // The extension is added here, not stored: "exe_inpg" in folder "/a" gives "/a/exe_inpg.jpg".
    return PathInFolder(folder, insidePage + ".jpg");
}

std::string PlayerSettings::CoverPagePath(const std::string& folder) const {
    return PathInFolder(folder, coverPage + ".x9k");
}

std::string PlayerSettings::BackPagePath(const std::string& folder) const {
    return PathInFolder(folder, backPage + ".x9k");
}

bool WritePlayerSettingsFile(const std::string& path, PlayerKind kind, const PlayerSettings& s) {
    ClearReadOnly(path);
    auto put = [&path](const char* key, const std::string& value) {
        return platform::WritePrivateProfileString(kSection, key, value, path);
    };
    auto number = [](auto value) { return std::to_string(value); };
    // Each put is chained with &&, so a failed key skips every later one.
    bool ok = put("viewerpg", s.insidePage) && put("coverpg", s.coverPage) &&
              put("backpg", s.backPage) && put("interval", number(s.interval)) &&
              put("nffect", number(s.effect)) && put("speed", number(s.speed)) &&
              put("blkscrnbg", s.backdrop ? "1" : "0") &&
              put("blkscrnbgc", number(s.backdropColor)) && put("bkcolor", number(s.pageColor));
    if (ok && kind == PlayerKind::Pocketreel)
        ok = put("photowidth", number(s.photoWidth));
    if (ok && !s.languageId.empty())
        ok = put("langid", s.languageId);
    return ok;
}

PlayerSettings ReadPlayerSettingsFile(const std::string& path, PlayerKind kind) {
    // d holds only the defaults; each fallback below comes from it.
    const PlayerSettings d;
    PlayerSettings s;
    auto text = [&path](const char* key, const std::string& fallback) {
        return platform::GetPrivateProfileString(kSection, key, fallback, path);
    };
    auto number = [&path](const char* key, int fallback) {
        return platform::GetPrivateProfileInt(kSection, key, fallback, path);
    };
    s.insidePage = PlainNameOr(text("viewerpg", d.insidePage), kInsidePageBase);
    s.coverPage = PlainNameOr(text("coverpg", d.coverPage), kCoverPageBase);
    s.backPage = PlainNameOr(text("backpg", d.backPage), kBackPageBase);
    s.interval = number("interval", d.interval);
    s.effect = number("nffect", d.effect);
    s.speed = number("speed", d.speed);
    s.backdrop = number("blkscrnbg", d.backdrop);
    // Both colours fall back to 0, the struct's own default.
    s.backdropColor = static_cast<COLORREF>(number("blkscrnbgc", 0));
    s.pageColor = static_cast<COLORREF>(number("bkcolor", 0));
    if (kind == PlayerKind::Pocketreel)
        s.photoWidth = number("photowidth", d.photoWidth);
    // langid is read twice from the same key, once as text and once as a number.
    s.languageId = text("langid", "");
    s.languageNumber = number("langid", 0);
    return s;
}
