#pragma once
// Turning a JPEG photo (or album page file) a quarter turn clockwise without loss, keeping its
// EXIF data and its description. The turned picture goes to a hidden file made exclusively in
// the photo's own folder, receives the description, and only then takes the photo's name, so
// the photo is never missing and never half written.

#include <string>

class QWidget;

// True when the photo now shows turned. A failure leaves the photo as it was, removes the
// hidden file and tells the user over `owner`.
bool RotatePhotoKeepingDescription(const std::string& photo, QWidget* owner);
