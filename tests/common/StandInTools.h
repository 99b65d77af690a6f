#pragma once
// Programs the suite runs by name (update-mime-database and the like), played by scripts of the
// test's own: their folder comes first on PATH while the object lives.

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/common/TestEnvironment.h"

namespace testenv {

class StandInTools {
public:
    StandInTools() : m_folder(MakeTempFolder("tools")) {
        const char* path = std::getenv("PATH");
        m_path = path ? path : "/usr/bin:/bin";
        setenv("PATH", (m_folder + ":" + m_path).c_str(), 1);
    }
    ~StandInTools() { setenv("PATH", m_path.c_str(), 1); }
    StandInTools(const StandInTools&) = delete;
    StandInTools& operator=(const StandInTools&) = delete;

    // `name` becomes a shell script with `body` after its first line; answers its path.
    std::string Put(const std::string& name, const std::string& body) {
        const std::string tool = m_folder + "/" + name;
        WriteFile(tool, "#!/bin/sh\n" + body);
        chmod(tool.c_str(), 0700);
        return tool;
    }
    // Only the stand-ins are found: a tool of the system's is missing.
    void Alone() { setenv("PATH", m_folder.c_str(), 1); }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder, m_path;
};

}  // namespace testenv
