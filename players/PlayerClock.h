#pragma once
// ZELCab's clock in its "Opening!" window. The album is still packed while the window shows, so
// the picture cannot come from it: the animated clock is compiled into ZELCab as a resource
// (Pocketreel has none, and shows no clock).

#include <QString>
#include <string>

namespace player {

inline const QString kClockPicture = QStringLiteral(":/zelcab/time.gif");

// Makes the progress windows of this run show `picture` (a resource or a file), handed over as a
// fresh file in `folder` that the window deletes once loaded. Without the picture nothing changes.
void UseClockPicture(const std::string& folder, const QString& picture = kClockPicture);

}  // namespace player
