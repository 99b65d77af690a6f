#pragma once
// The texts of the uninstall run, by number: the questions and confirmations both uninstallers
// ask, and our own final messages. ZELapp's uninstall run and the uninstall program share them.

#include <cstdint>

namespace uninst {

constexpr uint32_t IDS_OK_BUTTON = 57601;
constexpr uint32_t IDS_CANCEL_BUTTON = 57602;
constexpr uint32_t IDS_YES_I_DO = 57603;
constexpr uint32_t IDS_NO_I_DONT = 57604;
constexpr uint32_t IDS_SHORTCUT_LINK_TO = 57605;
constexpr uint32_t IDS_CREATED_ON_DESKTOP = 57606;
constexpr uint32_t IDS_DECRYPTING = 57607;
constexpr uint32_t IDS_UNINSTALL_TITLE = 57608;
constexpr uint32_t IDS_DRIVE_SPACE_OF = 57609;
constexpr uint32_t IDS_IS_NOT_ENOUGH = 57610;
constexpr uint32_t IDS_UNINSTALL_NOW_QUESTION = 57760;
constexpr uint32_t IDS_NOT_DECRYPTED_WARNING = 57768;
constexpr uint32_t IDS_FORGOTTEN_ACCOUNT = 57769;
constexpr uint32_t IDS_STILL_UNINSTALL = 57770;
constexpr uint32_t IDS_MOVED_TO_FOLDER = 57771;
constexpr uint32_t IDS_WILL_DECRYPT = 57774;
constexpr uint32_t IDS_CAPTION_WARNING = 57810;
constexpr uint32_t IDS_CAPTION_QUESTION = 57811;
constexpr uint32_t IDS_CAPTION_INFORMATION = 57812;
constexpr uint32_t IDS_START_SHORTCUT = 57816;
constexpr uint32_t IDS_UNINSTALL_SHORTCUT = 57817;

// Texts of our own for what the numbered texts do not cover.
constexpr uint32_t IDS_NOT_AN_INSTALLATION = 61301;
constexpr uint32_t IDS_UNINSTALLED = 61302;
constexpr uint32_t IDS_NOT_ALL_REMOVED = 61303;
constexpr uint32_t IDS_CANNOT_DECRYPT = 61304;
constexpr uint32_t IDS_NOTHING_UNINSTALLED = 61305;
constexpr uint32_t IDS_UNINSTALL_NOW_BUTTON = 61306;  // the confirmation's default action
constexpr uint32_t IDS_NO_FOLDER_ALBUM = 61307;       // the confirmation when there is no root
// The confirmation naming the Folder-Album (twice): one text, so that a language puts the name
// where its sentence needs it; without it the sentence is made of 57771, 57605 and 57606.
constexpr uint32_t IDS_MOVED_AND_LINKED = 61308;

// Registers the texts with the string table; safe to call more than once.
void RegisterUninstallStrings();

}  // namespace uninst
