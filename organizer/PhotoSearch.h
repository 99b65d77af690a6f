#pragma once
// The photo search's two halves that need no window: collecting the candidate files of the
// Folder-Album and filtering them by name, description, keyword and dates. The filter runs on
// a worker thread while the "Processing!" window shows its progress (a short search, on the
// calling thread before any window).

#include <chrono>
#include <string>
#include <vector>

#include "organizer/SearchJob.h"

class CProgressReporter;

namespace zel {

// Appends every photo and album page file (.jpg, .jpeg, .x9k, .tif, .tiff) below the folder: a
// folder's own files first, then its sub-folders in listing order. Only regular files count,
// and links to folders are not entered, so a pipe or a link loop cannot stall the search.
void ScanPhotoFiles(const std::string& folder, std::vector<std::string>& files);

// Whether the candidate passes the job's criteria (texts in lower case, as the job holds them).
bool MatchesSearch(const SearchJob& job, const std::string& path);

// Tests the candidates from `from` on, appending the hits to the job's results, until all are
// tested or `until` has passed; answers the first candidate not tested.
size_t FilterCandidates(SearchJob& job, size_t from, std::chrono::steady_clock::time_point until);

// The worker: every candidate from `from` on tested in order, each reported as a step (those
// before `from`, tested already, with the first report); the hits appended to the job's results.
void SearchThread(SearchJob& job, const CProgressReporter& progress, size_t from = 0);

// Seconds since 1970 of local midnight at the start of the day of `time`.
int64_t StartOfLocalDay(int64_t time);

}  // namespace zel
