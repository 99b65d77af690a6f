#pragma once
// Turning a JPEG photo (or album page file) a quarter turn clockwise without loss, keeping its
// EXIF data, its description and its extended attributes. The turned picture is written into a
// file without a name in the photo's own folder, which takes the photo's name once whole, so the
// photo is never missing and never half written, and a turn cut short leaves no copy behind.

#include <string>

class QWidget;

// The turn itself, saying nothing: whether the photo now shows turned, and when not why it
// stayed as it was (in the words below the box's first sentence; empty when no cause is known).
struct PhotoTurnOutcome {
    bool turned = false;
    std::string why;
};
PhotoTurnOutcome TurnPhotoKeepingDescription(const std::string& photo);

// Tells the user over `owner` that the photo was not turned, and why.
void TellPhotoNotTurned(QWidget* owner, const std::string& photo, const std::string& why);

// True when the photo now shows turned. A failure leaves the photo as it was and tells the user
// over `owner`.
bool RotatePhotoKeepingDescription(const std::string& photo, QWidget* owner);
