#pragma once
// What the user is told after a walk of the Photo Protector folder about photos that are not
// where their names say: photos that took free names, and hidden forms kept as possibly the only
// copy of a photo.

#include <string>
#include <vector>

#include "protector/ProtectorLeftovers.h"
#include "protector/ProtectorWalk.h"

class QWidget;

// Names each photo that took a free name, relative to the folder; nothing when there is none.
void TellRenamedPhotos(QWidget* owner, const std::string& folder,
                       const std::vector<RenamedPhoto>& renamed);

// What the user is told of the photos a logout left plain: each photo that something other than
// the disk kept from being locked by its path and the cause, the others by their count.
std::string NotEncryptedText(const std::vector<std::string>& plainLeft);

// Names each hidden form the clean-up kept or gave back its name; nothing when there is none.
void TellKeptHiddenForms(QWidget* owner, const std::string& folder, const PartialCopies& cleanUp);
