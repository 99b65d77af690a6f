#pragma once
// Starting a file's way to the disk early: a writer that will flush the file anyway asks the
// system to begin writing what it has so far, so the disk works while the writer goes on and
// the flush at the end waits for little more than its last part.

namespace platform {

// Starts writing the open file's changed parts to the disk and returns at once; a system or
// file system that cannot does nothing (the later flush still writes everything).
void StartWriteBack(int descriptor);

}  // namespace platform
