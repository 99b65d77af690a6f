/*
 * Asks Qt for the writable generic data and config folders, and falls back on the freedesktop
 * defaults under HOME when Qt answers with an empty path.
 */
#include "platform/UserDataFolders.h"

#include <QStandardPaths>
#include <cstdlib>

namespace platform {
namespace {

std::string InHome(const char* relative) {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives a path from the root, such as "/.config".
    return std::string(home && *home ? home : "") + "/" + relative;
}

}  // namespace

std::string DataHomeFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? InHome(".local/share") : data.toStdString();
}

std::string ConfigHomeFolder() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? InHome(".config") : config.toStdString();
}

}  // namespace platform
