#pragma once
// Making a program the screen saver of xscreensaver, the saver daemon of most X11 desktops that
// take outside savers: the program is copied to a folder of ours under a fixed name and listed
// first in the "programs" of ~/.xscreensaver, which is rewritten as a whole (every other setting
// kept) and replaces the old file only when complete. Desktops without xscreensaver have no
// place for outside savers; the caller tells the user so.

#include <string>

namespace platform {

// Whether xscreensaver is installed (its daemon is on PATH).
bool XScreenSaverAvailable();

// The configuration text with `command` listed first in its programs (under `label`), chosen as
// the one saver to run ("mode: one", "selected: 0"); an older line of the same command goes.
std::string AddXScreenSaverProgram(const std::string& config, const std::string& label,
                                   const std::string& command);

// Where the installed saver lives: "$XDG_DATA_HOME/mnemora/screensaver/mnemora-album-saver".
std::string InstalledSaverPath();

// The program line of the installed saver: its path quoted for the shell xscreensaver runs it
// with, whatever the home folder's name.
std::string SaverCommand();

// Which step of the install failed, on what path, and the system's errno for it; the caller
// words it for the user.
struct SaverInstallFailure {
    enum class Step { NoXScreenSaver, UnquotablePath, NotRead, NotWritten };
    Step step = Step::NoXScreenSaver;
    std::string path;
    int errorNumber = 0;
};

// Copies the saver program and lists it in ~/.xscreensaver. False when xscreensaver is missing
// or a step failed (nothing is changed then); `failure`, when given, then says which.
bool InstallXScreenSaver(const std::string& saverProgram, SaverInstallFailure* failure = nullptr);

}  // namespace platform
