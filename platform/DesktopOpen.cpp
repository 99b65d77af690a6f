/*
 * Builds and starts the desktop opener's command for a target, passing URLs as they are and making
 * paths absolute.
 */
#include "platform/DesktopOpen.h"

#include <filesystem>

#include "platform/Process.h"

namespace platform {
namespace {

// "scheme:" as URLs begin (RFC 3986: a letter, then letters, digits, '+', '-', '.').
bool HasUrlScheme(const std::string& text) {
    // Example: "mailto:x" and "a+b:" have schemes; ":x", "1a:x" and "./a:b" do not, since a scheme
    // must start with a letter.
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isAlpha(text[0]))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> DesktopOpenCommand(const std::string& target, const std::string& opener) {
    if (HasUrlScheme(target))
        return {opener, target};
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(target, ec);
    // When the path cannot be made absolute, the target goes as given.
    return {opener, ec ? target : absolute.string()};
}

bool OpenWithDesktop(const std::string& target, const std::string& opener) {
    if (target.empty())
        return false;
    std::vector<std::string> command = DesktopOpenCommand(target, opener);
    // Refuses an argument the opener would read as an option, which can happen when the raw target
    // was passed on.
    if (command[1].empty() || command[1][0] == '-')
        return false;
    return RunProcess(command);
}

}  // namespace platform
