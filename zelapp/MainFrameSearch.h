#pragma once
// The main frame's photo search: the organizer's Search button sends UM_SEARCH to the frame,
// which runs the criteria dialog, collects the candidates, filters them on a worker behind the
// "Processing!" window and shows the hits.

namespace zel {

class CMainFrame;

// Gives the frame its UM_SEARCH handler.
void InstallSearchHandler(CMainFrame& frame);

// The whole search, once; "Search Again" posts UM_SEARCH for the next one.
void SearchPhotos(CMainFrame& frame);

}  // namespace zel
