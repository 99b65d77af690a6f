#pragma once
// The Image menu's direct operations (Vertical Flip, Horizontal Flip, Negative, Gray Scale) as
// the window runs them: on the effect runner's worker, so that lifting a photo-sized selection,
// its undo copy, the operation itself and the new screen copies never stop the window.

namespace imager {

class CChildFrame;

// Runs the operation `id` on the document of `child`, the user's input held meanwhile and the
// window painting the picture as it was until the result takes its place.
void RunImageOperation(int id, CChildFrame& child);

}  // namespace imager
