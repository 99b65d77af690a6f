#pragma once
// The texts of the album outputs' dialogs and boxes (ZELapp's string table numbers).

#include <cstdint>

#include "core/ui/ZelStrings.h"  // IDS_WARNING_CAPTION

#include "core/ui/ProtectorQuestion.h"

namespace zel {

constexpr uint32_t IDS_HANDING_DATA = 57615;         // "Handing data ..."
constexpr uint32_t IDS_EVALUATING_SIZE = 57616;      // "Evaluating File Size ..."
constexpr uint32_t IDS_CREATE_EMAIL_CAPTION = 57617; // "Create: Email-Sized Photo Album ..."
constexpr uint32_t IDS_CREATE_EXE_CAPTION = 57618;   // "Create: Photo Album File (*.exe) ..."
constexpr uint32_t IDS_CREATE_CD_CAPTION = 57620;    // "Create: Autorun Photo Album CD ..."
constexpr uint32_t IDS_EXE_BROWSE_TITLE = 57644;
constexpr uint32_t IDS_EXE_FILTER = 57645;
constexpr uint32_t IDS_CHOOSER_REMARK_FIRST = 57777;  // one remark per output, in output order
constexpr uint32_t IDS_SETTINGS_REMARK = 57788;
constexpr uint32_t IDS_PASSWORD_TOO_SHORT = 57790;
constexpr uint32_t IDS_PASSWORDS_DIFFER = 57791;
constexpr uint32_t IDS_ALREADY_EXISTS = 57798;
constexpr uint32_t IDS_FAIL_TO_COMPRESS = 57802;
constexpr uint32_t IDS_QUESTION_CAPTION = 57811;    // "Question!"
constexpr uint32_t IDS_PHOTO_ALBUM_NAME = 57904;     // "Photo_Album"

// The outputs' names in the Photo Protector's questions (core/ui/ProtectorQuestion.h).
constexpr uint32_t IDS_OUTPUT_NAME_EMAIL = 61663;
constexpr uint32_t IDS_OUTPUT_NAME_CD = 61664;
constexpr uint32_t IDS_OUTPUT_NAME_VCD = 61665;
constexpr uint32_t IDS_OUTPUT_NAME_EXE = 61666;
constexpr uint32_t IDS_OUTPUT_NAME_SAVER = 61667;
constexpr uint32_t IDS_OUTPUT_NAME_WALLPAPER = 61668;

// Registers the texts with the string table; safe to call more than once.
void RegisterCreateStrings();

}  // namespace zel
