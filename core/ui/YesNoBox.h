#pragma once
// The file layer's Yes/No questions (a copy that would replace a file) asked in the suite's own
// box, which fits the screen and shows all of a long file name, from any thread. The box belongs to
// the window in front: the modal one (a copy's progress), else the active one.

// Installs the box as the file layer's answerer; a program that copies with questions calls it
// once at start.
void AskYesNoInTheSuitesBox();
