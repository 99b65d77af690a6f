#pragma once
// A log-off or a kill ends a program of the suite the way closing its windows does: each window
// saves what it keeps and the program's own shut-down runs, releasing its locks and scratch
// folders. That holds in whatever state the end finds the program: with a box waiting for an
// answer, or still in its start-up, before its event loop runs.

class QApplication;

// SIGTERM, SIGINT, SIGHUP, SIGQUIT and every other signal whose default would end the program at
// once end the program: every window is closed, every box that waits for an answer (and any that
// opens later) is dismissed, and the event loop ends, also one that only starts after the signal.
// SIGPIPE and SIGXFSZ that a write of the program's own raises leave that write failed (EPIPE,
// EFBIG) and the program running.
void CloseOnTerminationSignals(QApplication& application);

// Whether the program was asked to end: a step that waits stops waiting, and a box answers as
// its Cancel, No or (when it has only that) OK would.
bool TerminationRequested();
