/*
 * Reads a whole file in binary mode so its bytes arrive unchanged, refuses anything but a regular
 * file, and strips a leading UTF-8 byte-order mark.
 */
#include "platform/TextFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream content;
    content << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    std::string text = content.str();
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

}  // namespace platform
