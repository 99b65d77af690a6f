/*
 * Zeroes the core limit and marks the process undumpable; both are tried even if one fails.
 */
#include "platform/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace platform {

bool ForbidCoreDumps() {
    const rlimit none{0, 0};
    const bool noCoreFile = setrlimit(RLIMIT_CORE, &none) == 0;
    return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && noCoreFile;
}

}  // namespace platform
