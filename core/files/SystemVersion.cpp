/*
 * Three version tests, each answered from the platform's family flag and its major version number.
 */
#include "core/files/SystemVersion.h"

#include "platform/PlatformInfo.h"

bool IsWindows95() {
    return !platform::IsNtFamily() && platform::MajorVersion() <= 4;
}

bool IsWindowsNT4() {
    return platform::IsNtFamily() && platform::MajorVersion() < 5;
}

bool IsWin2000OrLater() {
    return platform::IsNtFamily() && platform::MajorVersion() > 4;
}
