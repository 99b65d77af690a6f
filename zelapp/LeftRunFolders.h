#pragma once
// What runs of the suite's programs leave in the temp folder when they never get to their end
// (killed, a power cut): their run folders, with whatever they were making (converted copies of
// photos among them).

#include <string>

namespace zel {

// Removes from the suite's temp folder, and from the journals' place, every run folder (known by
// its mark) that no running program of the suite holds any more, with what its journal names;
// the folders of programs still at work (a player, another output) stay. Answers how many went.
int RemoveLeftRunFolders();

}  // namespace zel
