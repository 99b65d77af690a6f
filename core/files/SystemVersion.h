#pragma once
// The operating-system version tests the program makes. The suite runs as the NT family,
// version 5 or later, so only the newest branch of each test is ever taken.

bool IsWindows95();
bool IsWindowsNT4();
bool IsWin2000OrLater();
