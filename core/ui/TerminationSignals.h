#pragma once
// A log-off or a kill ends a program of the suite the way closing its windows does: each window
// saves what it keeps and the program's own shut-down runs, releasing its locks and scratch
// folders.

class QApplication;

// SIGTERM, SIGINT and SIGHUP close every window and leave the event loop.
void CloseOnTerminationSignals(QApplication& application);
