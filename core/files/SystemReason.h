#pragma once
// Why the system refused a step, in the words of the loaded language: a box names the cause of
// the step that failed, and the C library's own text is English whatever the language file says.

#include <string>

// The reason for `errorNumber` (an errno value) as a user reads it: the string table's text for
// the errors a user meets (English by default); for any other, the C library's text in the
// language's locale where the system has it, else its English text with the number. Empty for 0.
std::string SystemReasonText(int errorNumber);

// Whether the error is a want of room on a disk (no space left, or the user's quota spent): the
// box then names the disk and how much more it must have free.
bool IsWantOfRoom(int errorNumber);
