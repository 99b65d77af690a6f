#pragma once
// For start-up measurements: when the environment names a file descriptor in
// MNEMORA_FIRST_WINDOW_FD, the program writes one byte to it as soon as its first window is on the
// screen, so that a benchmark can time start to first window from outside, the same way for every
// program. Without the variable nothing is installed.

class QCoreApplication;

namespace platform {

constexpr const char* kFirstWindowFdVariable = "MNEMORA_FIRST_WINDOW_FD";

void SignalFirstWindowWhenAsked(QCoreApplication& application);

}  // namespace platform
