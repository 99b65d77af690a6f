#pragma once
// The one way a run folder that its run left behind (killed, a power cut) goes: found by its
// name, proven by its mark, skipped while a program holds it, the marked files its journal still
// names beside the user's photos removed first, then the tree.

#include <string>
#include <vector>

// Removes the run folders in `place` (the temp folder, the journals' place) that no program
// holds: every run's, or only those whose names begin with `prefix`. `place` is left alone when
// it is a link or not this user's. Adds to `failures` each run folder that could not be removed;
// answers how many went.
int RemoveLeftRunFoldersIn(const std::string& place, const char* prefix = nullptr,
                           std::vector<std::string>* failures = nullptr);

// What a start of ZELapp clears, and every walk of the Photo Protector before it tells the folder
// locked: every run folder (known by its mark) in the suite's temp folder and in the journals'
// place that no running program holds, with the marked files its journal names wherever they
// lie. Answers how many run folders went.
int RemoveLeftRunFolders();

// For a program whose start clears no other run folders (the image editor): removes what every
// journal of a run that is over names, in each place a journal may lie, and its run folder.
// Answers how many run folders went.
int RemoveLeftJournals();
