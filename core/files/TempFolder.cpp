#include "core/files/TempFolder.h"

#include "platform/Paths.h"

bool GetTempFolder(std::string& folder) {
    const auto tempFolder = platform::TempFolder();
    folder = tempFolder.value_or(std::string());
    return tempFolder.has_value();
}
