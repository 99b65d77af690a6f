#pragma once
// What the user is told after a walk of the Photo Protector folder about photos that are not
// where their names say: photos that took free names, and hidden forms kept as possibly the only
// copy of a photo.

#include <cstdint>
#include <string>
#include <vector>

#include "core/ui/BoxText.h"
#include "protector/ProtectorLeftovers.h"
#include "protector/ProtectorWalk.h"
#include "protector/WalkFailure.h"

class QWidget;

// Names each photo that took a free name, relative to the folder; nothing when there is none.
void TellRenamedPhotos(QWidget* owner, const std::string& folder,
                       const std::vector<RenamedPhoto>& renamed);

// What the user is told of the files a walk left as they were (`headId`: the text that counts
// them and takes the list): each by its path and the cause the walk met for it, in a list that
// scrolls, the first hundred and how many more the log names; below it, always in view, what
// the text says after the list and `roomText` (the disk and what it lacks) when any of them was
// a want of room.
BoxParts LeftFilesBox(uint32_t headId, std::vector<std::string> left,
                      const std::vector<WalkFailure>& failures, const std::string& roomText);

// Which disk (the mount point of a file system) lacks room, and how much more it must have free
// (nothing said of an amount when it is 0).
std::string RoomShortText(const std::string& mountPoint, uint64_t shortfall);

// Names each file under the suite's mark that nobody accounts for (FindUnaccountedMarkedFiles),
// with its folder; nothing when there is none.
void TellUnaccountedMarkedFiles(QWidget* owner, std::vector<std::string> files);

// Names each hidden form the clean-up kept or gave back its name; nothing when there is none.
void TellKeptHiddenForms(QWidget* owner, const std::string& folder, const PartialCopies& cleanUp);
