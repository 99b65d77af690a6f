#pragma once
// The destinations the Create dialogs propose and the folder each run works in.

#include <optional>
#include <string>

#include "core/files/TempFolder.h"
#include "platform/FolderHold.h"

// "<folder>/<base><extension>", or, while something of that kind is there, the same with " 2",
// " 3" ... after the base: the first name no file takes (`wantFolder` false) or no folder takes
// (`wantFolder` true; a plain file of the name does not count then).
std::string FirstFreeDestination(const std::string& folder, const std::string& base,
                                 const std::string& extension, bool wantFolder);

// Makes the missing folders above `destination` (a file, or an output folder the writer makes
// itself), so an output proposed on the desktop can be written on an account that has no desktop
// folder yet. True when the folder that will hold the destination is there afterwards; when it
// cannot be made the output's own writer fails and says so in its words.
bool MakeDestinationFolder(const std::string& destination);

// One output run's private scratch folder in the suite's temp folder, made fresh (mode 0700,
// unique name) and deleted with everything in it when the object goes, on every path out of
// the run. Fixed scratch names would let a failed run hand its leftovers to the next one. The
// run holds its folder while it lives: a run that never gets to delete it (killed, a power cut)
// leaves a folder nobody holds, which the next start removes.
class COutputRunFolder {
public:
    explicit COutputRunFolder(const char* prefix = kOutputRunPrefix);
    ~COutputRunFolder();
    COutputRunFolder(const COutputRunFolder&) = delete;
    COutputRunFolder& operator=(const COutputRunFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    // The folder without a trailing '/'; empty when it could not be made.
    const std::string& Path() const { return m_path; }
    // A new empty file in the folder "<prefix>XXXXXX<suffix>"; nothing when it cannot be made.
    std::optional<std::string> NewFile(const std::string& prefix, const std::string& suffix = "") const;

private:
    std::string m_path;
    platform::FolderHold m_hold;  // let go only once the folder is gone
};
