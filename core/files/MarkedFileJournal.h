#pragma once
// A program's journal of the marked files it names beside the user's photos (a save, a copy, a
// turn): kept in a held run folder of its own on a disk a restart keeps, so that the start after
// a kill or a power cut removes what was left beside a photo, wherever the photo lies, without
// walking the user's folders.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "core/files/RunFolderDisk.h"  // JournalDiskCalls: the journal's calls on its disk
#include "core/files/TempFolder.h"

// The journal in the run folder (kJournalRunPrefix): records "+<path>\0", on the disk before a
// name appears, and "-<path>\0" once it is gone; "k<key>\0" and "x<key>\0" the same for every
// name made with a key.
constexpr char kMarkedFileJournal[] = "marked-files";

// Where the journals' run folders live: "mnemora" in the user's state folder ($XDG_STATE_HOME,
// else ~/.local/state), with its trailing '/'. Never the temp folder: that is often a tmpfs, and
// a power cut would take the journal and leave the files it names.
std::string MarkedFileJournalPlace();

// Every place a journal may lie: the place above, then each place of the temp folder, where
// earlier versions kept them.
std::vector<std::string> MarkedFileJournalPlaces();

// From now on this process journals every marked name it gives (platform/MarkedNameLog). The
// run folder is made at the first name and removed when the process ends normally.
void KeepMarkedFileJournal();

// The run folder this process's journal holds, or "" while it has none: a check for what runs
// left behind knows it as the living process's own.
std::string MarkedFileJournalFolder();

// Removes each file the journal in `runFolder` lists as still named that is still there: a
// regular file of this user, no link, under the mark. Nothing else goes. Answers how many went.
// The keys of names it still notes (a walk's) are kept for LeftNameKeys.
int RemoveJournaledFiles(const std::string& runFolder);

// The keys of names (platform/MarkedNameLog.h) that runs now over left noted: a name made with
// one of them and still there is a leftover of that run. A clean-up that has judged every name
// of some forgets them.
std::vector<uint64_t> LeftNameKeys();
void ForgetLeftNameKeys(const std::vector<uint64_t>& keys);

// The marked names that the journals of running programs (this one's too) still name: their
// programs are still writing them, and will give them their own names or remove them.
std::vector<std::string> MarkedNamesAtWork();
