#pragma once
// The uninstall program's one dialog, which never shows itself: it hands the whole uninstall to
// ZELapp ("zelapp uninstall"), which can also log in to the Photo Protector and decipher it.
// Only when ZELapp cannot be started from the folder the store names does it run its own,
// shorter sequence on the installation it was started from.

#include <functional>
#include <string>
#include <vector>

#include "core/account/AccountRecord.h"

namespace uninst {

class CUninstallDlg {
public:
    // How ZELapp is started: an argument vector, answering whether it started.
    using ProgramStarter = std::function<bool(const std::vector<std::string>& argv)>;

    explicit CUninstallDlg(ProgramStarter starter = {});

    // Hands over to ZELapp or runs the own sequence; answers true when handed over.
    bool OnInitDialog();

    // ZELapp's argument vector when the stored `dir` names a folder that may be trusted to start
    // it from; empty otherwise.
    static std::vector<std::string> ZelAppCommand(const std::string& storedDir);

    // The own sequence on the installation in `programFolder` (the program's own folder).
    void RunUninstall(const std::string& programFolder);

    bool ReadOptionBlock();

private:
    ProgramStarter m_starter;
    AccountRecord m_Account;
};

// Writes one line to the uninstaller's log, "<temp>/qiv_log/qivapp.log".
void AppendUninstallLog(const std::string& line);

}  // namespace uninst
