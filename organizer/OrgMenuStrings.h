#pragma once
// Texts of the organizer's right-click menus: the folder tree's, the file list's, the view menu
// and the drop choice.

#include <QString>

namespace zel {

// Registers them before their first use; safe to call more than once.
void RegisterOrgMenuStrings();

// The menu item named by its English text, in the loaded language. The menus keep their items'
// English names in code; this table gives each a number a language file can replace. A name
// the table does not hold stays as it is.
QString OrgMenuText(const char* english);

}  // namespace zel
