#pragma once
// Why a walk left one file as it was: the step that failed and the errno it met, carried from
// the worker to the box, so that the user reads the true cause rather than a guess.

#include <string>

enum class WalkStep {
    Read,               // the file could not be opened or read to its end
    Write,              // its new form could not be made or written
    Keepings,           // its new form could not take its attributes or mode
    Flush,              // its new form could not be put on the disk
    Name,               // its new form could not take its name
    RemoveOldForm,      // its new form was whole, but the file itself could not go
    NameTooLong,        // its name leaves no room for ".ejp"
    AlreadyEnciphered,  // its bytes are an .ejp file's already
    OtherAccount,       // an .ejp file of another user name or password
    Damaged,            // an .ejp file whose header is not whole
    CopyKeepings,       // a copy of its bytes beside it could not take its attributes or mode
};

struct WalkFailure {
    std::string path;
    WalkStep step = WalkStep::Write;
    int error = 0;  // 0 when the step met no failing call (a refusal by the file's contents)
};

// Whether the failure was a want of room on the file's disk.
bool IsWantOfRoom(const WalkFailure& failure);

// The user's words for the cause: the step, then on a line of its own the system's words for
// its errno; for attributes that did not fit, that the file's room for them is full.
std::string CauseText(const WalkFailure& failure);
