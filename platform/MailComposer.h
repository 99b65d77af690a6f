#pragma once
// Handing a file to the user's own mail program as the attachment of a new message. The
// desktop's hand-over tool (xdg-email) knows which mail program the user chose; it is started
// with an argument vector, so nothing in the file's name can become a command.

#include <string>
#include <vector>

namespace platform {

// The tool call that opens a new message with the subject and the file (an absolute path)
// attached.
std::vector<std::string> ComposeMailCommand(const std::string& file, const std::string& subject);

// Starts it; false when the desktop has no hand-over tool or it could not be started.
bool ComposeMailWithAttachment(const std::string& file, const std::string& subject);

}  // namespace platform
