#pragma once
// A program's journal of the marked files it names beside the user's photos (a save, a copy, a
// turn): kept in a held run folder of its own, so that the start after a kill removes what the
// kill left beside a photo, wherever the photo lies, without walking the user's folders.

#include <string>

#include "core/files/TempFolder.h"

// The journal in the run folder (kJournalRunPrefix): records "+<path>\0" before a name appears
// and "-<path>\0" once it is gone.
constexpr char kMarkedFileJournal[] = "marked-files";

// From now on this process journals every marked name it gives (platform/MarkedNameLog). The
// run folder is made at the first name and removed when the process ends normally.
void KeepMarkedFileJournal();

// The run folder this process's journal holds, or "" while it has none: a check for what runs
// left behind in the temp folder knows it as the living process's own.
std::string MarkedFileJournalFolder();

// Removes each file the journal in `runFolder` lists as still named that is still there: a
// regular file of this user, no link, under the mark. Nothing else goes. Answers how many went.
int RemoveJournaledFiles(const std::string& runFolder);

// For a start with no clean-up of all run folders around it: removes the journaled files of every
// journal whose run is over (no hold), and its run folder.
int RemoveLeftJournals();
