#pragma once
// EditorSettings: the editor's 332-byte settings record, kept whole in "qivimager.ini" of the
// program folder (section "QIVIMAGER", key "SETTING"). The file can be edited by anybody who can
// write the program folder, so a record read back is outside input: the font name is cut at its
// field and the height kept to sizes a font can have. The record's path field is only data: the
// file is always the one in the program folder, whatever the field says.

#include <cstdint>
#include <string>

#include "platform/wintypes.h"

constexpr size_t kEditorSettingsSize = 332;
constexpr size_t kSettingsPathField = 260;
constexpr size_t kFaceNameField = 32;
// Largest font height (in either sign) a record may carry.
constexpr int32_t kMaxTextFontHeight = 1000;

struct LogFontRecord {
    int32_t height = 37;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 700;
    uint8_t italic = 1;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 1;
    uint8_t outPrecision = 4;
    uint8_t clipPrecision = 0;
    uint8_t quality = 2;
    uint8_t pitchAndFamily = 0;
    std::string faceName = "Times New Roman";
};

struct EditorSettings {
    int32_t ShowUndoAllHint = 0;
    int32_t ShowBestFitHint = 0;
    std::string SettingsPath;
    LogFontRecord TextFont;
    COLORREF TextColor = 0;

    // The record's bytes in their stored order.
    std::string Serialize() const;
    // Reads the record over this one; false (nothing changed) when `bytes` is not a record.
    bool Parse(const std::string& bytes);

    static std::string FileName() { return "qivimager.ini"; }
    // First run (no file): both hints on, the file written. Later runs: the record read back
    // over the defaults, then the path put back to `path`.
    void LoadOrCreate(const std::string& path);
    bool Save() const;
};
