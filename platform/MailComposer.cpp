/*
 * Builds an xdg-email argument vector attaching the file and runs it once the tool is found.
 */
#include "platform/MailComposer.h"

#include "platform/Process.h"

namespace platform {

std::vector<std::string> ComposeMailCommand(const std::string& file, const std::string& subject) {
    return {"xdg-email", "--subject", subject, "--attach", file};
}

bool ComposeMailWithAttachment(const std::string& file, const std::string& subject) {
    // Without the tool, no process is started.
    if (!FindProgram("xdg-email"))
        return false;
    return RunProcess(ComposeMailCommand(file, subject));
}

}  // namespace platform
