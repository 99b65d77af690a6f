#include "zelapp/LeftRunFolders.h"

#include "core/files/MarkedFileJournal.h"
#include "core/files/RunFolderRemoval.h"
#include "core/files/TempFolder.h"

namespace zel {

int RemoveLeftRunFolders() {
    int removed = 0;
    if (std::string temp; GetTempFolder(temp))
        removed += RemoveLeftRunFoldersIn(temp);
    // The journals live on a disk a restart keeps; an earlier version kept them in the temp folder.
    return removed + RemoveLeftRunFoldersIn(MarkedFileJournalPlace(), kJournalRunPrefix);
}

}  // namespace zel
