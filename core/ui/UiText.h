#pragma once
// Texts the windows show that have a number of their own but no entry in a built-in table: the
// English stands at the place that shows it, and a language file gives other words under the
// number. Each program keeps its numbers apart (README, "Language files").

#include <QString>
#include <cstdint>
#include <string>

#include "core/files/ResString.h"  // UiString

QString UiText(uint32_t number, const char* english);

// A button's label (IDOK, IDCANCEL, IDYES, ...): the language file's (9001-9013), else Qt's
// translation, else English.
QString ButtonText(int id);
