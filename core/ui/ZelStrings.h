#pragma once
// ZELapp's built-in English texts, by the numbers the program looks them up with. A language
// file "zelapp.lang" beside the program replaces them.

#include <cstdint>
#include <string>

namespace zel {

// The caption of every warning box of ZELapp's sections.
constexpr uint32_t IDS_WARNING_CAPTION = 57810;

// Texts of our own for refusals the numbered texts do not cover.
constexpr uint32_t IDS_ROOT_PATH_TOO_LONG = 61001;
constexpr uint32_t IDS_ROOT_COPY_FAILED = 61002;
constexpr uint32_t IDS_ROOT_SPECIAL_SKIPPED = 61003;
constexpr uint32_t IDS_ROOT_UNCHANGED = 61004;
constexpr uint32_t IDS_STORE_UNREADABLE = 61005;
constexpr uint32_t IDS_STORE_WAITING = 61102;
constexpr uint32_t IDS_STORE_LOCKED = 61103;
constexpr uint32_t IDS_INSTANCE_LOCK_UNUSABLE = 61104;
constexpr uint32_t IDS_ROOT_MOVE_LOGGED_IN = 61105;
constexpr uint32_t IDS_WORKING_FOLDERS_GONE = 61106;
constexpr uint32_t IDS_WORKING_FOLDER_NOT_MADE = 61107;
constexpr uint32_t IDS_ROOT_LINK_NOT_CARRIED = 61160;
constexpr uint32_t IDS_ROOT_LINKS_CARRIED = 61161;
constexpr uint32_t IDS_WORKING_FOLDER_LINK_NOWHERE = 61162;

// Registers the texts with the string table; safe to call more than once.
void RegisterZelStrings();

// "Drive Space of [where] is not enough!": one text (62517) that a language file may give;
// without it the sentence is made of 57609 and 57610, as earlier versions made it.
std::string DriveSpaceShortText(const std::string& where);

}  // namespace zel
