#include "platform/WriteBack.h"

#include <fcntl.h>

namespace platform {

void StartWriteBack(int descriptor) {
#ifdef SYNC_FILE_RANGE_WRITE
    // The whole file (a length of 0 runs to its end): parts already on their way are skipped.
    // Only a start: it neither waits nor makes anything durable, which the flush still does.
    ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)descriptor;
#endif
}

}  // namespace platform
