#pragma once
// The photo search's filter run as the user meets it: on its worker, behind the "Processing!"
// window, which shows only once the search has lasted long enough to notice. A short search
// makes no window at all.

#include <chrono>

class QWidget;

namespace zel {

struct SearchJob;

// How long a search runs before its busy window shows: a search that ends sooner shows none.
constexpr std::chrono::milliseconds kSearchWindowDelay(300);

// Filters the job's candidates into its results ("Searching ..." / "Handing data ..." over the
// parent); returns once the worker has ended.
void RunSearchJob(SearchJob& job, QWidget* parent, std::chrono::milliseconds showDelay = kSearchWindowDelay);

}  // namespace zel
