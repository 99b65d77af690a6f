#pragma once
// The file types' check at an installed start, behind the shown window: building the desktop's
// file-type database may take update-mime-database's whole time limit (a hung one, 30 s), so a
// worker runs it and the user is told once it ended, well or not.

#include <functional>
#include <string>

#include "core/ui/LatestOnWorker.h"
#include "platform/RunWithin.h"

namespace zel {

class CFileTypesAtStart {
public:
    // Called on the GUI thread with what the user is told of the types (empty: they are known).
    using Told = std::function<void(const std::string& typesUnknown)>;

    CFileTypesAtStart() = default;
    // An update under way is killed, and nothing is told.
    ~CFileTypesAtStart();
    CFileTypesAtStart(const CFileTypesAtStart&) = delete;
    CFileTypesAtStart& operator=(const CFileTypesAtStart&) = delete;

    void Start(Told told);

private:
    platform::RunStop m_stop;
    CLatestOnWorker m_worker;  // ends before m_stop goes
};

}  // namespace zel
