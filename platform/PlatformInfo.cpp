#include "platform/PlatformInfo.h"

namespace platform {

// Linux stands for the Windows NT family from version 5 on: the code paths for the old 9x
// family never run here.
bool IsNtFamily() { return true; }
int MajorVersion() { return 5; }

}  // namespace platform
