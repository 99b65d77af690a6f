#pragma once
// A Yes/No question that routines may ask from any thread. The file layer knows no window: the
// program installs the box that asks the user (core/ui's), tests and batch runs an answerer.

#include <functional>
#include <string>

using YesNoAnswerer = std::function<bool(const std::string& text, const std::string& caption)>;

// Asks the installed answerer; answers true only for its Yes. With none installed there is nobody
// to ask, and the answer is No.
bool AskYesNo(const std::string& text, const std::string& caption);

// Installs the answerer AskYesNo uses from now on and hands back the one it replaces. It may be
// called on any thread the question comes from.
YesNoAnswerer SetYesNoAnswerer(YesNoAnswerer answerer);
