/*
 * Builds the start's raw command line from the arguments, reads from it a named .ejp file or the
 * uninstall word, and turns the gathered facts into a StartupPlan. DecideStartup checks in a fixed
 * order: .ejp file, command-line hand-over, instance lock, language, uninstall, environment. Each
 * early return leaves every later flag false.
 */
#include "zelapp/StartupDecisions.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>

#include <QString>

#include "core/files/PathUtils.h"

namespace zel {

std::string RawCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line += ' ';
        // Empty arguments and arguments holding a blank or tab are quoted, so {"a b", ""} gives
        // "\"a b\" \"\"".
        const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        line += quote ? "\"" + argument + "\"" : argument;
    }
    return line;
}

std::string EjpFileOnCommandLine(const std::string& commandLine) {
    // Every leading and trailing double quote is stripped, not just one pair. The whole line
    // counts as one path, so "\"x.ejp\"" gives x.ejp, and a line of only quotes gives empty.
    const size_t first = commandLine.find_first_not_of('"');
    if (first == std::string::npos)
        return {};
    const size_t last = commandLine.find_last_not_of('"');
    const std::string path = commandLine.substr(first, last - first + 1);
    struct stat info {};
    // A path that doesn't exist or isn't a regular file (a folder, for one) answers empty before
    // the extension is looked at.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const QString extension = QString::fromStdString(GetFileExtension(path));
    return extension.compare(QStringLiteral(".ejp"), Qt::CaseInsensitive) == 0 ? path
                                                                               : std::string();
}

bool IsUninstallCommand(const std::string& commandLine) {
    return QString::fromStdString(commandLine)
               .compare(QStringLiteral("uninstall"), Qt::CaseInsensitive) == 0;
}

bool LanguageChosen(const std::string& langeid) {
    // With no value set, only the file's presence decides.
    if (langeid.empty())
        return true;
    // strtol reads leading decimal digits and gives 0 when there are none, so "abc" and "0" both
    // fail the test.
    return std::strtol(langeid.c_str(), nullptr, 10) > 0;
}

StartupPlan DecideStartup(const StartupFacts& facts) {
    StartupPlan plan;
    if (!facts.ejpFile.empty()) {
        plan.runEjpLogin = true;
        return plan;
    }
    // Handed over before the instance test, so a running instance's poll finds it.
    plan.handOverCommandLine = !facts.commandLine.empty();
    if (!facts.instanceLockHeld) {
        plan.endAsSecondInstance = true;
        return plan;
    }
    // Reached only with the lock held. It is set before the uninstall test, so an uninstall run
    // also gets the language.
    plan.loadLanguage = LanguageChosen(facts.langeid) && facts.languageFileExists;
    if (IsUninstallCommand(facts.commandLine)) {
        plan.uninstallRun = true;
        return plan;
    }
    plan.initEnvironment = true;
    return plan;
}

}  // namespace zel
