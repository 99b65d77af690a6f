#pragma once
// Album page files travel with their photos. A photo's page file is derived from its name:
// photo.tif (or .tiff) has photo.tif.x9k, photo.jpg (or .jpeg) has photo.x9k; other files have
// none. These routines carry page files along after photos were renamed, copied, moved or
// deleted; each failure leaves the page files as they were.
//
// Two JPEG photos of one folder that differ only in ".jpg" and ".jpeg" share one page file, so
// a page is never deleted or moved away while a photo that uses it is still there.

#include "platform/wintypes.h"

#include <string>
#include <vector>

// TRUE and the page file's path in `pagePath` for TIFF and JPEG photos; FALSE (pagePath
// untouched) for other files. Only forms the name: neither file need exist.
BOOL CompanionPagePath(const std::string& photoPath, std::string& pagePath);

// After a photo was renamed from `oldPhoto` to `newPhoto`: its page file follows, unless a page
// of the new name exists already. Then both pages stay: an edited page is never dropped without
// the user's word (the caller asks with `PageInTheWayOfRename` and clears the way itself).
void RenameCompanionPage(const std::string& newPhoto, const std::string& oldPhoto);

// The existing page file that renaming `oldPhoto` to `newPhoto` would have to replace for the
// photo's own page to follow it; empty when nothing is in the way.
std::string PageInTheWayOfRename(const std::string& newPhoto, const std::string& oldPhoto);

// After photos were copied: each source's page file is copied to its target's page name, when
// the target photo is the copy of the source (so a declined replace, which leaves another photo
// under the target name, gets no page) and no page of that name exists.
void CopyCompanionPages(const std::vector<std::string>& targets, const std::vector<std::string>& sources);

// After photos were moved: as the copy, for the photos that really left their source; the
// source's page is then deleted unless another photo there still uses it. A page that could
// not be copied is kept.
void MoveCompanionPages(const std::vector<std::string>& targets, const std::vector<std::string>& sources);

// After photos were deleted: the page file of every photo that is gone, unless another photo
// still uses it. Photos that still exist (a refused or cancelled delete) keep their pages. With
// `toTrash` the pages follow their photos into the Trash, so restoring a photo can bring its
// page back; a page the Trash does not take stays where it is.
void DeleteCompanionPages(const std::vector<std::string>& photos, bool toTrash = false);

// After photos were copied (`copy` nonzero) or moved into `targetFolder`: the targets are the
// folder plus each source's name.
void TransferCompanionPages(const std::vector<std::string>& sources, const std::string& targetFolder, BOOL copy);
