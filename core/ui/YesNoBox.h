#pragma once
// The file layer's Yes/No questions (a copy that would replace a file) asked in the suite's own
// box, which fits the screen and shows all of a long file name, from any thread.

// Installs the box as the file layer's answerer; a program that copies with questions calls it
// once at start.
void AskYesNoInTheSuitesBox();
