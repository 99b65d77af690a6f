#pragma once
// The organizer's warnings: above every window, under the suite's "Warning!" caption.

#include <string>

class QWidget;

namespace zel {
void OrganizerWarning(QWidget* owner, const std::string& text);
}
