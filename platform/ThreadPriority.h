#pragma once
// Work nobody waits for (thumbnails filling a list, a look at whether folders hold albums) yields
// to everything else: it keeps every core busy while the user scrolls, and the window must not
// wait for it. Work a user waits for (a turn, a Protector walk, a drop, an output, an editor job
// holding the input) keeps the program's own priority and lowers nothing: with the kernel's
// autogroup a thread's nice value counts against every thread of the login session, which on a
// desktop is everything the user started, so a lowered job got a tenth of any busy program's
// share and the user waited several times as long. A worker is the program's unless its
// starter says it does background work.

namespace platform {

// How much nicer than the program a background worker runs.
constexpr int kBackgroundWorkerNiceness = 10;

// Lowers the calling thread alone (Linux keeps a nice value per thread) by
// kBackgroundWorkerNiceness, at most to the lowest priority. For a thread of the program's own
// that does nothing else afterwards: an unprivileged thread cannot take the priority back, and
// what it starts inherits it.
void LowerThisThreadForBackgroundWork();

}  // namespace platform
