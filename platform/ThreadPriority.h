#pragma once
// A worker that does bulk work (copies, turns, decodes, folder walks) yields to the thread that
// draws the windows: at the same priority the scheduler lets it keep a core the GUI thread is
// waiting for, and the window stops answering on a busy machine although it has next to nothing
// to do.

namespace platform {

// How much nicer than the program such a worker runs.
constexpr int kBulkWorkerNiceness = 10;

// Lowers the calling thread alone (Linux keeps a nice value per thread) by kBulkWorkerNiceness,
// at most to the lowest priority. For a thread of the program's own that does nothing else
// afterwards: an unprivileged thread cannot take the priority back, and what it starts inherits it.
void LowerThisThreadForBulkWork();

}  // namespace platform
