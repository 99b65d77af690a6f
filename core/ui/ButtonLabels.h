#pragma once
// The buttons and check boxes of the suite's message boxes beyond the standard answers, and the
// words each shows: the built-in English, its number in the string table, Qt's own translation.

#include <cstdint>
#include <string>

// Result bits added when the check box was ticked; they also name the check box's label.
constexpr int EMB_RESULT_DONTASK = 0x01000000;
constexpr int EMB_RESULT_DONTTELL = 0x02000000;

// Control ids beyond the standard answers.
constexpr int IDCONTINUE_EMB = 10;
constexpr int IDYESTOALL = 11;
constexpr int IDNOTOALL = 12;
constexpr int kMsgBoxHelpId = 300;

// Built-in label of a button or check box id ("&" marks the mnemonic).
std::string MsgBoxLabel(int id);
// The string-table number of that label (9001 to 9013), 0 for none.
uint32_t MsgBoxLabelStringId(int id);
// Qt's own text for that button in the language Qt speaks (the translation a language file
// installed); empty when Qt speaks English or has no translation of it (the check boxes).
std::string MsgBoxQtLabel(int id);
