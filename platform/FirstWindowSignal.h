#pragma once
// For start-up measurements: when the environment names a file descriptor in
// MNEMORA_FIRST_WINDOW_FD, the program writes one byte to it as soon as its first window is on the
// screen, so that a benchmark can time start to first window from outside, the same way for every
// program. Without the variable nothing is installed.

class QCoreApplication;
class QWindow;

namespace platform {

constexpr const char* kFirstWindowFdVariable = "MNEMORA_FIRST_WINDOW_FD";

void SignalFirstWindowWhenAsked(QCoreApplication& application);

// For a window that is whole only once it shows what the program opens after it came (the
// editor's picture, decoded while its window paints): the byte is held back while `window`
// alone is shown, until FirstWindowWhole() says it is whole. Another window shown meanwhile (a
// box saying the picture was refused) is the first window and takes the byte. Nothing happens
// when no byte was asked for or it went already.
void HoldFirstWindowSignalFor(QWindow* window);
// Whether the byte waits for FirstWindowWhole().
bool FirstWindowSignalHeld();
// Sends the byte now, once.
void FirstWindowWhole();

}  // namespace platform
