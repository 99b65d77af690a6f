#pragma once
// A Yes/No question that routines may ask from any thread. The question is shown on the GUI
// thread (a worker waits for the answer); tests and batch runs install their own answerer.

#include <functional>
#include <string>

using YesNoAnswerer = std::function<bool(const std::string& text, const std::string& caption)>;

// Asks with a topmost message box without owner, Yes and No; answers true only for Yes. Without
// a running application there is nobody to ask, and the answer is No.
bool AskYesNo(const std::string& text, const std::string& caption);

// Installs the answerer AskYesNo uses from now on and hands back the one it replaces; an empty
// answerer brings the message box back.
YesNoAnswerer SetYesNoAnswerer(YesNoAnswerer answerer);
