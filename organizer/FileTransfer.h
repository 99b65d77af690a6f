#pragma once
// Copying, moving and deleting the organizer's files through one file operation each, with
// the album page files following their photos. Unlike the file manager's own operations these
// never fail silently: whatever did not arrive (or was not deleted) is named to the user; only
// the user's own cancel or "no" stays silent.

#include <functional>
#include <string>
#include <vector>

#include "core/ui/ShellFileOperation.h"

class QWidget;

struct TransferOutcome {
    // Per path given: where it arrived (a renamed copy under its new name), or empty.
    std::vector<std::string> targets;
    std::vector<std::string> failed;  // paths that did not arrive, not by the user's choice
    bool userCancelled = false;       // the user cancelled or declined some item
    // Links and special files (pipes, devices) left where they were, with the folders holding
    // them.
    std::vector<std::string> skipped;
    bool AllArrived() const { return failed.empty() && !userCancelled; }
};

// Copies (`copy`) or moves the paths into the folder, each under its own name; a target path
// longer than an album can hold is refused, never cut. Page files follow their photos (a page
// given with its photo goes with it; one given alone is transferred itself). Links,
// given or inside folders, are skipped: a link in the album would lead out of it (and out of
// the Photo Protector's encryption). A copy or move that takes photos of the account's Photo
// Protector out of it in the clear is made only after the user said Yes (core/ui/ProtectorLeaving);
// a No transfers nothing and counts as the user's cancel. The user is told of every failure and skip over `owner`.
// `arriving`, when given, is called on the GUI thread while the files travel with the targets
// of the items done since its last call that are there under their own name, each with its
// status as a worker read it, so the list can show them before the whole transfer ends without
// asking the disk itself.
using ArrivingFiles = std::function<void(const std::vector<ArrivedItem>& targets)>;
TransferOutcome TransferIntoFolder(QWidget* owner, const std::vector<std::string>& paths,
                                   const std::string& folder, bool copy, const ArrivingFiles& arriving = {});

// Deletes the items with their page files: to the Trash, or, inside the Photo Protector
// folder (`permanently`), for good after the user confirmed it, since its photos must never
// lie in plaintext in the Trash. Answers the paths that are gone.
std::vector<std::string> DeleteAlbumItems(QWidget* owner, const std::vector<std::string>& paths,
                                          bool permanently);

// Whether any path is an .ejp file, or a folder holding one (linked folders not entered).
bool ContainsEjpFiles(const std::vector<std::string>& paths);

// Names the items that failed (at most a few, then a count) in one warning, with `why` (the
// reason, when one is known) below them.
void ReportFailedItems(QWidget* owner, const std::string& what,
                       const std::vector<std::string>& failed, const std::string& why = {});
