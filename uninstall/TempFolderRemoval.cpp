#include "uninstall/TempFolderRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/LogFile.h"
#include "core/files/MarkedFileJournal.h"
#include "core/files/RunFolderRemoval.h"
#include "core/files/TempFolder.h"
#include "platform/Paths.h"

namespace uninst {
namespace {

// Whether `folder` is a real folder of this user (never through a link).
bool IsOwnFolder(const std::string& folder) {
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    struct stat info {};
    return lstat(bare.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// The logs go when their bytes show them ours; their folders only when nothing else is in them.
void RemoveLogs(const std::string& folder, std::vector<std::string>& failures) {
    for (const char* name : {"zel_log/zelapp.log", "qiv_log/qivapp.log"}) {
        const std::string log = folder + name;
        if (IsSuiteLogFile(log) && unlink(log.c_str()) != 0)
            failures.push_back(log);
        rmdir(log.substr(0, log.rfind('/')).c_str());
    }
}

// Empties one place of the temp folder of what the suite made, when the place is this user's.
void RemoveSuiteFilesIn(const std::string& folder, std::vector<std::string>& failures) {
    if (!IsOwnFolder(folder))
        return;
    RemoveLeftRunFoldersIn(folder, nullptr, &failures);
    RemoveLogs(folder, failures);
    // Stays while it holds what the user keeps there, or a running program's folder, or while a
    // running program of the suite uses it.
    platform::RemoveTempFolderNobodyUses(folder);
}

}  // namespace

std::vector<std::string> RemoveSuiteTempFolder() {
    std::vector<std::string> failures;
    // Each place the suite may have used: another user may have held the usual name for a while.
    for (const std::string& folder : platform::TempFolderPlaces())
        RemoveSuiteFilesIn(folder, failures);
    // The journals of runs that are over, with the files beside photos they still name.
    const std::string journals = MarkedFileJournalPlace();
    RemoveLeftRunFoldersIn(journals, kJournalRunPrefix, &failures);
    if (IsOwnFolder(journals))
        rmdir(journals.substr(0, journals.size() - 1).c_str());
    return failures;
}

}  // namespace uninst
