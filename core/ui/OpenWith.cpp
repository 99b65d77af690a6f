/*
 * SetObject fetches the applications for the file and clears the id range. QueryMenu builds a
 * submenu with one item per application, tags each item with its command id and records the range
 * used. InvokeCommand maps an id back to the application at index id - firstId.
 */
#include "core/ui/OpenWith.h"

#include "core/files/MessageFormat.h"
#include "core/ui/UiText.h"

#include <QAction>
#include <QMenu>

namespace {
constexpr const char* kCommandProperty = "mnemoraShellCommand";
}

BOOL CShellContextMenu::SetObject(const std::string& path) {
    m_path = path;
    m_apps = platform::AppsForFile(path);
    m_firstId = 0;
    m_lastId = -1;
    return m_apps.empty() ? FALSE : TRUE;
}

BOOL CShellContextMenu::QueryMenu(QMenu& menu, int position, int firstId, int lastId) {
    m_firstId = firstId;
    // The range is emptied first, so a refusal below leaves LastId one below FirstId.
    m_lastId = firstId - 1;
    if (m_apps.empty() || lastId < firstId)
        return FALSE;
    auto* submenu = new QMenu(UiText(61910, kOpenWithCaption), &menu);
    int id = firstId;
    for (const auto& app : m_apps) {
        // Applications past lastId get no item and so no id.
        if (id > lastId)
            break;
        QAction* action =
            submenu->addAction(QString::fromStdString(app.name.empty() ? app.id : app.name));
        action->setProperty(kCommandProperty, id);
        // The owner's status line shows it while the user walks the items.
        action->setStatusTip(QString::fromStdString(
            app.comment.empty() ? FillPlaceholders(UiString(61911, "Opens the file with %s"), {app.name})
                                : app.comment));
        ++id;
    }
    const QList<QAction*> items = menu.actions();
    // A position outside the menu gives a null anchor, which QMenu takes as the end.
    QAction* before = position >= 0 && position < items.size() ? items[position] : nullptr;
    menu.insertMenu(before, submenu);
    m_lastId = id - 1;
    return TRUE;
}

BOOL CShellContextMenu::InvokeCommand(int id) {
    if (id < m_firstId || id > m_lastId)
        return FALSE;
    const size_t index = size_t(id - m_firstId);
    if (index >= m_apps.size())
        return FALSE;
    return platform::OpenFileWithApp(m_apps[index], m_path) ? TRUE : FALSE;
}

int CShellContextMenu::CommandIdOf(const QAction* action) {
    if (action == nullptr)
        return -1;
    const QVariant id = action->property(kCommandProperty);
    return id.isValid() ? id.toInt() : -1;
}
