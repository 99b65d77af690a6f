#pragma once
// QIVIdle: the keyboard guard ZELapp holds while the change-password dialog is open, so that
// no other program listening to the keyboard sees the passwords being typed. The two exports
// keep their plain C names; ZELapp resolves them by name.
//
// On X11 the guard is an active keyboard grab taken on the application's own display
// connection: keys still reach the application's windows, other clients get none. Where the
// display allows no grab (Wayland, no display, the offscreen platform) the guard reports that
// it cannot and the dialog works unguarded.

extern "C" {

// Takes the guard unless it is already held. Answers 1 in every case, also when the guard could
// not be taken, so the caller's pairing with IdleUITerm stays as it is.
__attribute__((visibility("default"))) int IdleUIInit();

// Gives the guard back (nothing happens when none is held) and forgets it.
__attribute__((visibility("default"))) void IdleUITerm();
}
