#pragma once
// The organizer's Rotate as the user waits for it: the photo is turned on a worker while the
// window paints and moves, the user's input is held, and the "Processing!" window comes up
// when the turn takes a while. One turn runs at a time.

#include <string>

class QWidget;

// As RotatePhotoKeepingDescription; false at once, turning nothing, while another turn runs.
bool TurnPhotoOnWorker(const std::string& photo, QWidget* owner);
