#pragma once
// The Folder-Album root as the account record's fixed field holds it. A root that fits is
// stored as it is; a longer one below the home folder is stored as "~/" and its path from
// there, so a user whose home folder's path alone nearly fills the field still has a root.
// An absolute path never starts with "~", so the two forms cannot be mistaken for each other.

#include <optional>
#include <string>

// The field's text for `root`; nothing when neither form fits.
std::optional<std::string> StoredRootText(const std::string& root);

// The root a field's text names: "~/..." below the current home folder, anything else as it is.
std::string ExpandStoredRoot(const std::string& stored);

// Whether `root` can be stored in the field in one of its forms.
bool RootFitsRecord(const std::string& root);
