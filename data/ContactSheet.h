#pragma once
// One PNG showing every picture of the skin archive and the composed main window, so the
// whole set can be judged at a glance.

#include <map>
#include <string>

#include <QImage>

namespace datagen {

// `photo`, when given, stands in the album view's page.
QImage ContactSheet(const std::map<std::string, std::string>& archive, const QImage& photo);

}  // namespace datagen
