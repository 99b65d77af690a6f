#include "platform/FileUri.h"

#include <QByteArray>

namespace platform {

std::string FileUriOfPath(const std::string& path) {
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/").toStdString();
}

}  // namespace platform
