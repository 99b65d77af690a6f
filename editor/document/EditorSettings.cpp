/*
 * Packs the editor's settings into one fixed-size byte record and back, and keeps it in a profile
 * file under one section and key. Serialize and Parse share the offsets below; Parse bounds each
 * font number and masks the colour, and LoadOrCreate and Save move the whole record through the
 * platform profile calls.
 */
#include "editor/document/EditorSettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/FixedText.h"
#include "platform/Profile.h"

namespace {

constexpr const char* kSection = "QIVIMAGER";
constexpr const char* kKey = "SETTING";
// Worked offsets: the font block starts at 8 + 260 = 268, its face name at 268 + 28 = 296, the
// colour at 296 + 32 = 328, so the record ends at 332.
constexpr size_t kFontOffset = 8 + kSettingsPathField;
constexpr size_t kColorOffset = kFontOffset + 28 + kFaceNameField;
static_assert(kColorOffset + 4 == kEditorSettingsSize);

// Stored low byte first whatever the host's byte order; Get32 reads the same order back.
void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

}  // namespace

std::string EditorSettings::Serialize() const {
    // Zero-filled, so text fields shorter than their field leave zeros after them.
    uint8_t bytes[kEditorSettingsSize] = {};
    Put32(bytes, uint32_t(ShowUndoAllHint));
    Put32(bytes + 4, uint32_t(ShowBestFitHint));
    fixedtext::Store(bytes + 8, kSettingsPathField, SettingsPath);
    uint8_t* font = bytes + kFontOffset;
    Put32(font, uint32_t(TextFont.height));
    Put32(font + 4, uint32_t(TextFont.width));
    Put32(font + 8, uint32_t(TextFont.escapement));
    Put32(font + 12, uint32_t(TextFont.orientation));
    Put32(font + 16, uint32_t(TextFont.weight));
    // The eight one-byte font fields sit at font offsets 20 to 27 in this order, which Parse reads
    // back index by index.
    const uint8_t flags[8] = {TextFont.italic,       TextFont.underline,    TextFont.strikeOut,
                              TextFont.charSet,      TextFont.outPrecision, TextFont.clipPrecision,
                              TextFont.quality,      TextFont.pitchAndFamily};
    std::memcpy(font + 20, flags, 8);
    fixedtext::Store(font + 28, kFaceNameField, TextFont.faceName);
    Put32(bytes + kColorOffset, TextColor);
    return std::string(reinterpret_cast<const char*>(bytes), kEditorSettingsSize);
}

bool EditorSettings::Parse(const std::string& text) {
    if (text.size() != kEditorSettingsSize)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // Any nonzero stored flag becomes 1, so after a read the hints are only 0 or 1.
    ShowUndoAllHint = int32_t(Get32(bytes)) != 0 ? 1 : 0;
    ShowBestFitHint = int32_t(Get32(bytes + 4)) != 0 ? 1 : 0;
    SettingsPath = fixedtext::Load(bytes + 8, kSettingsPathField);
    const uint8_t* font = bytes + kFontOffset;
    // Height may be negative, hence the bound in both signs; width and weight are kept between 0
    // and their upper bounds.
    TextFont.height =
        std::clamp(int32_t(Get32(font)), -kMaxTextFontHeight, kMaxTextFontHeight);
    TextFont.width = std::clamp(int32_t(Get32(font + 4)), 0, kMaxTextFontHeight);
    // The remainder keeps the stored sign, so angles end up between -3599 and 3599.
    TextFont.escapement = int32_t(Get32(font + 8)) % 3600;
    TextFont.orientation = int32_t(Get32(font + 12)) % 3600;
    TextFont.weight = std::clamp(int32_t(Get32(font + 16)), 0, 1000);
    TextFont.italic = font[20];
    TextFont.underline = font[21];
    TextFont.strikeOut = font[22];
    TextFont.charSet = font[23];
    TextFont.outPrecision = font[24];
    TextFont.clipPrecision = font[25];
    TextFont.quality = font[26];
    TextFont.pitchAndFamily = font[27];
    // A name without its terminating NUL ends at the field's end.
    TextFont.faceName = fixedtext::Load(font + 28, kFaceNameField);
    TextColor = Get32(bytes + kColorOffset) & 0xFFFFFF;
    return true;
}

void EditorSettings::LoadOrCreate(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        ShowUndoAllHint = 1;
        ShowBestFitHint = 1;
        SettingsPath = path;
        chmod(path.c_str(), 0644);
        Save();
        return;
    }
    uint8_t bytes[kEditorSettingsSize];
    // Only a regular file is read; when the profile read or Parse fails, the values already held
    // stay.
    if (S_ISREG(info.st_mode) &&
        platform::GetPrivateProfileStruct(kSection, kKey, bytes, sizeof bytes, path))
        Parse(std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    // Replaces the path the record carried, so Save writes back to the file that was read.
    SettingsPath = path;
}

bool EditorSettings::Save() const {
    const std::string bytes = Serialize();
    return platform::WritePrivateProfileStruct(kSection, kKey, bytes.data(), bytes.size(),
                                               SettingsPath);
}
