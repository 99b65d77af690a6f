#pragma once
// What a start of ZELapp does with what it finds: its command line, the single-instance lock,
// the chosen language. Kept apart from the application object so every row of the decision can
// be checked without starting the program.

#include <string>
#include <vector>

namespace zel {

// The command line as one text, the way the system hands it to a program: the arguments joined
// by blanks, an argument holding a blank (or nothing) put in double quotes.
std::string RawCommandLine(const std::vector<std::string>& arguments);

// The path the command line names with its enclosing double quotes removed, when that is an
// existing file (not a folder) whose extension is ".ejp" in any case; else empty.
std::string EjpFileOnCommandLine(const std::string& commandLine);

// "uninstall" in any case, and nothing more.
bool IsUninstallCommand(const std::string& commandLine);

// Whether the language file beside the program is read. A user turns a language on by putting
// the file there; the language value, where it is set, keeps the say: it chooses the file when
// it reads as a decimal number above 0 (leading digits count, as the system reads numbers: "2"
// and "2x" choose, "0", "-1" and "abc" not).
bool LanguageChosen(const std::string& langeid);

struct StartupFacts {
    std::string commandLine;          // raw
    std::string ejpFile;              // EjpFileOnCommandLine of it
    bool instanceLockHeld = false;    // asked only when no .ejp file was named
    std::string langeid;              // the registry value, empty when missing
    bool languageFileExists = false;  // "zelapp.lang" beside the program
};

struct StartupPlan {
    bool runEjpLogin = false;          // open the named .ejp file, then end
    bool handOverCommandLine = false;  // write the command line to "cmdline"
    bool endAsSecondInstance = false;  // another instance runs: end here
    bool loadLanguage = false;
    bool uninstallRun = false;     // end the start; the exit runs the uninstall
    bool initEnvironment = false;  // go on with the environment and the main window
};

StartupPlan DecideStartup(const StartupFacts& facts);

}  // namespace zel
