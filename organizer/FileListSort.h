#pragma once
// The orders a click on a column header puts an album into. A sort code's tens select the key,
// its last digit the direction (0 ascending, any other descending):
//   0 Index ascending, 1 name, 2 Index descending, 3 size (a folder counts as 0, an unreadable
//   size as the largest), 4 modification time, 5 creation time.
// Every order is a strict weak ordering, so the sort is sound whatever the items hold.

#include <ctime>
#include <unordered_map>
#include <vector>

class CFileItem;

// Creation times are read from the disk once before a sort, never during it: a file that
// changes meanwhile must not make the order contradict itself.
using CreationTimes = std::unordered_map<const CFileItem*, time_t>;

// <0 when the first sorts before the second, >0 after, 0 when neither. Items of equal keys
// answer 0 (an item against itself too).
int CompareFileItems(const CFileItem& first, const CFileItem& second, int code,
                     const CreationTimes& created);

// Sorts the items by the code; equal keys keep their relative order.
void SortFileItems(std::vector<CFileItem*>& items, int code);

// The column a header click sorts by and the code it sorts with: columns 0 Name, 1 Index
// (reversed), 2 Size, 3 Modified, 4 Created; -1 for the other columns.
int SortCodeForColumn(int column, bool descending);
