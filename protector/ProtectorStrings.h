#pragma once
// The Photo Protector's built-in English texts, by the numbers its dialogs look them up with.
// A language file beside the program replaces them like every other text.

#include <cstdint>

// Our own text for a name or password whose UTF-8 form is longer than the account record holds.
constexpr uint32_t IDS_ACCOUNT_TOO_LONG = 61101;
// Our own texts for walks of the Photo Protector folder that could not finish.
constexpr uint32_t IDS_PROTECTOR_STILL_LOGGED_IN = 61113;
constexpr uint32_t IDS_PROTECTOR_PLAIN_LEFT = 61114;
constexpr uint32_t IDS_PROTECTOR_UNDECIPHERED_PASSWORD = 61115;
constexpr uint32_t IDS_PROTECTOR_RENAMED = 61116;
constexpr uint32_t IDS_PROTECTOR_SAVED_AS = 61117;
constexpr uint32_t IDS_PROTECTOR_HIDDEN_FORMS = 61118;
constexpr uint32_t IDS_PROTECTOR_ROOM_MISSING = 61119;
constexpr uint32_t IDS_PROTECTOR_NOT_ENCRYPTED_NAMED = 61120;
constexpr uint32_t IDS_PROTECTOR_CAUSE_NAME_TOO_LONG = 61121;
constexpr uint32_t IDS_PROTECTOR_CAUSE_UNREADABLE = 61122;
constexpr uint32_t IDS_PROTECTOR_CAUSE_ALREADY_ENCIPHERED = 61124;
// Our own texts for the step at which a walk left a file as it was; the system's words for the
// cause follow each.
constexpr uint32_t IDS_PROTECTOR_CAUSE_NOT_WRITTEN = 61126;
constexpr uint32_t IDS_PROTECTOR_CAUSE_KEEPINGS = 61127;
constexpr uint32_t IDS_PROTECTOR_CAUSE_NOT_FLUSHED = 61128;
constexpr uint32_t IDS_PROTECTOR_CAUSE_NOT_NAMED = 61129;
constexpr uint32_t IDS_PROTECTOR_CAUSE_NOT_REMOVED = 61130;
constexpr uint32_t IDS_PROTECTOR_CAUSE_OTHER_ACCOUNT = 61131;
constexpr uint32_t IDS_PROTECTOR_CAUSE_DAMAGED = 61132;
constexpr uint32_t IDS_PROTECTOR_CAUSE_COPY_KEEPINGS = 61133;
constexpr uint32_t IDS_PROTECTOR_NOT_DECRYPTED_NAMED = 61134;
constexpr uint32_t IDS_PROTECTOR_CAUSE_NOT_REACHED = 61135;
constexpr uint32_t IDS_PROTECTOR_SYSTEM_SAYS = 61137;
constexpr uint32_t IDS_PROTECTOR_UNDECIPHERED_NAMED = 61138;
constexpr uint32_t IDS_PROTECTOR_MORE_FILES_LOGGED = 61150;
constexpr uint32_t IDS_PROTECTOR_CAUSE_ATTRIBUTE_ROOM = 61151;
constexpr uint32_t IDS_PROTECTOR_MARKED_LEFT = 61152;

// Registers the texts with the string table; safe to call more than once.
void RegisterProtectorStrings();
