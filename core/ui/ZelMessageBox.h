#pragma once
// The message boxes ZELapp's start-up, frame and Folder-Album set-up show. They go through one
// function so that tests (and runs without a screen) can answer them in place of the user.

#include <cstdint>
#include <functional>
#include <string>

class QWidget;
struct BoxParts;

namespace zel {

using MessageBoxAnswerer =
    std::function<int(const std::string& text, const std::string& caption, uint32_t type)>;

// Shows the extended message box (or asks the installed answerer) and answers the button id.
int ZelMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                  uint32_t type);
// The same for a box whose list scrolls inside it; the answerer reads its whole text.
int ZelMessageBox(QWidget* owner, const BoxParts& text, const std::string& caption, uint32_t type);

// Installs the answerer used from now on and hands back the one it replaces; an empty answerer
// brings the message box back.
MessageBoxAnswerer SetZelMessageBoxAnswerer(MessageBoxAnswerer answerer);
// Whether an answerer stands in for the user (windows of our own then go to it as text too).
bool HasZelMessageBoxAnswerer();

}  // namespace zel
