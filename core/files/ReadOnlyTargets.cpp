#include "core/files/ReadOnlyTargets.h"

#include <QFile>

void ClearReadOnly(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (file.exists()) file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
}
