#pragma once
// The desktop's session bus, joined at the very start of a program, while it is still small and
// alone.
//
// Qt's accessibility bridge joins the session bus when the first window is shown. Where no bus
// address is set (a bare X server, a remote display), the D-Bus library looks for one by
// starting a launcher: it forks the whole program to do so. At the first show the program has its
// workers, its heap and its libraries' pages in use, and copying all of that, with every page
// written afterwards taking a fault, lengthens the wait for the first window by about a tenth;
// a thread holding an allocator's lock at that moment can also leave the forked copy stuck before
// it starts the launcher. Joined first thing in `main`, the fork copies a process of one thread,
// and Qt keeps the connection (or its failure) for the bridge instead of joining again.

namespace platform {

// Joins the program's session bus, the connection Qt shares among all who ask for it. Call it
// first in `main`, before any thread is started and before the application object exists.
void JoinSessionBusFirst();

}  // namespace platform
