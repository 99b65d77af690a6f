#pragma once
// The "Open With" part of a file's context menu: the applications the desktop associates
// with the file's type, merged into one of the program's popup menus under command ids the
// caller reserves, and started on the file when one of them is chosen.

#include <string>
#include <vector>

#include "platform/DesktopApps.h"
#include "platform/wintypes.h"

class QMenu;
class QWidget;

constexpr const char* kOpenWithCaption = "Open &With";

class CShellContextMenu {
public:
    // Takes the file whose applications are offered; answers whether there is any.
    BOOL SetObject(const std::string& path);
    // The window whose status line shows the items' help texts (a main window's status bar).
    void SetOwner(QWidget* owner) { m_owner = owner; }

    // Inserts an "Open With" submenu before the item at `position` (at the end when there is
    // none) with one item per application, their ids counted from firstId and never past
    // lastId. Answers 1 and records the range used, or 0 and an empty range.
    BOOL QueryMenu(QMenu& menu, int position, int firstId, int lastId);

    // Starts the application of the command id on the file; ids outside the recorded range
    // do nothing and answer 0.
    BOOL InvokeCommand(int id);

    int FirstId() const { return m_firstId; }
    int LastId() const { return m_lastId; }
    const std::vector<platform::DesktopApp>& Apps() const { return m_apps; }

    // The command id a merged menu item carries, -1 for any other item.
    static int CommandIdOf(const class QAction* action);

private:
    std::string m_path;
    std::vector<platform::DesktopApp> m_apps;
    QWidget* m_owner = nullptr;
    int m_firstId = 0;
    int m_lastId = -1;
};
