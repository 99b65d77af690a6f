#pragma once
// A program that holds a password (the Photo Protector's, an album's) keeps it out of core files
// and out of reach of a debugger of the same user: it makes itself undumpable and asks for no core
// file, first thing in `main`, before any password can be typed or read.

namespace platform {

// Marks the process undumpable (which also keeps same-user tracers from attaching) and sets its
// core file limit to nothing. Answers false when the system refused either; the program goes on.
bool ForbidCoreDumps();

}  // namespace platform
